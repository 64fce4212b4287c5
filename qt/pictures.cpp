// The program's pictures, drawn in code at the size they are shown; PNGs in a "pictures"
// folder beside the executable take precedence.
#include "qt/frontend.h"

#include "platform/system/files.h"

#include <QGuiApplication>
#include <QPointer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace qtfe {

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// Fills all of r with a two stop gradient: top to bottom when vertical, otherwise left to right,
// with the first colour on the left.
void gradient(QPainter& p, const QRectF& r, QColor top, QColor bottom, bool vertical = true)
{
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// The pixel size is a fraction of the rectangle's height, never below 6; a 32 pixel tall rect at
// 0.6 gives 19 pixels. The font and pen are left set on the painter for whatever is drawn next.
void text(QPainter& p, const QRectF& r, const QString& s, QColor c, double size_of_height,
          bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(std::max(6, int(r.height() * size_of_height)));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// Text written bottom to top along a tall strip.
void vertical_text(QPainter& p, const QRectF& r, const QString& s, QColor c)
{
    // The save and restore keep the translation and rotation from leaking into later drawing on
    // the same painter.
    p.save();
    p.translate(r.center());
    p.rotate(-90);
    // After the turn by -90 degrees the local x axis runs up the strip, so width and height swap
    // and the rectangle is centred on the origin; a 20 by 200 strip becomes a 200 by 20 rect at
    // (-100, -10).
    const QRectF turned(-r.height() / 2, -r.width() / 2, r.height(), r.width());
    text(p, turned, s, c, 0.55);
    p.restore();
}

// Ruled lines every 12 pixels starting 12 below the top edge, with columns at the same pitch when
// grid is set; an area 12 pixels or less gets no lines.
void paper(QPainter& p, const QRectF& r, QColor ground, QColor line, bool grid)
{
    p.fillRect(r, ground);
    p.setPen(QPen(line, 1));
    for (double y = r.top() + 12; y < r.bottom(); y += 12)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    if (grid)
        for (double x = r.left() + 12; x < r.right(); x += 12)
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
}

// The largest square centred in r with the given margin on each side, taken as a fraction of the
// shorter side; 32 by 24 with 0.06 gives a 21.12 square centred at (16, 12).
QRectF square(const QRectF& r, double margin = 0.06)
{
    const double s = std::min(r.width(), r.height()) * (1 - 2 * margin);
    return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
}

// A filled disc with a white X whose ends sit 30 percent of the square in from its corners,
// stroked at 14 percent of its width with round caps.
void cross(QPainter& p, const QRectF& r, QColor disc)
{
    const QRectF s = square(r);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(s);
    p.setPen(QPen(Qt::white, s.width() * 0.14, Qt::SolidLine, Qt::RoundCap));
    const double m = s.width() * 0.3;
    p.drawLine(s.topLeft() + QPointF(m, m), s.bottomRight() - QPointF(m, m));
    p.drawLine(s.topRight() + QPointF(-m, m), s.bottomLeft() + QPointF(m, -m));
}

// A green check mark running from the middle of the left edge down to 38 percent across near the
// bottom, then up to near the top right.
void tick(QPainter& p, const QRectF& r)
{
    const QRectF s = square(r, 0.15);
    p.setPen(QPen(QColor(0, 150, 0), s.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(s.left(), s.center().y());
    path.lineTo(s.left() + s.width() * 0.38, s.bottom() - s.height() * 0.1);
    path.lineTo(s.right(), s.top() + s.height() * 0.1);
    p.drawPath(path);
}

// The arrow is built around the origin pointing right, with its tip at (h, 0), its head starting
// at x = 0 and a shaft h / 2.5 to each side. Qt's y axis points down, so 90 degrees points down
// and 180 points left.
void arrow(QPainter& p, const QRectF& r, double angle, QColor c)
{
    const QRectF s = square(r, 0.15);
    p.save();
    p.translate(s.center());
    p.rotate(angle); // 0: pointing right
    const double h = s.width() / 2;
    QPainterPath path;
    path.moveTo(h, 0);
    path.lineTo(0, -h);
    path.lineTo(0, -h / 2.5);
    path.lineTo(-h, -h / 2.5);
    path.lineTo(-h, h / 2.5);
    path.lineTo(0, h / 2.5);
    path.lineTo(0, h);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

void button(QPainter& p, const QRectF& r, QColor face, const QString& label)
{
    // The face brightens toward the top to look raised.
    gradient(p, r, face.lighter(130), face);
    p.setPen(face.darker(150));
    p.setBrush(Qt::NoBrush);
    // The outline is drawn one pixel in on the right and bottom so that those edges stay inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    text(p, r, label, Qt::black, 0.6);
}

// A horizontal gradient strip with a white box, up to 24 pixels wide and 4 below the top, holding
// ">>"; the label runs up the part of the strip that starts 8 pixels below the box.
void strip(QPainter& p, const QRectF& r, const QString& day)
{
    gradient(p, r, QColor(214, 226, 242), QColor(170, 190, 220), false);
    const double box = std::min(r.width(), 24.0);
    const QRectF top(r.left() + (r.width() - box) / 2, r.top() + 4, box, box);
    p.fillRect(top, Qt::white);
    p.setPen(QColor(90, 110, 150));
    p.drawRect(top);
    text(p, top, QStringLiteral(">>"), QColor(40, 60, 110), 0.5);
    vertical_text(p, r.adjusted(0, box + 8, 0, 0), day, QColor(30, 50, 100));
}

// Built on the first call and kept; keys are lower case because picture() lowers the name before
// looking it up, and each drawing paints into r in logical pixels.
const std::map<QString, Draw>& drawings()
{
    static const std::map<QString, Draw> d = [] {
        std::map<QString, Draw> m;
        m[QStringLiteral("msg_warning")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r);
            QPainterPath tri;
            tri.moveTo(s.center().x(), s.top());
            tri.lineTo(s.right(), s.bottom());
            tri.lineTo(s.left(), s.bottom());
            tri.closeSubpath();
            p.setPen(QPen(Qt::black, s.width() * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(255, 210, 0));
            p.drawPath(tri);
            text(p, s.adjusted(0, s.height() * 0.25, 0, 0), QStringLiteral("!"), Qt::black, 0.6);
        };
        m[QStringLiteral("msg_cross")] = [](QPainter& p, const QRectF& r) {
            cross(p, r, QColor(210, 30, 30));
        };
        m[QStringLiteral("msg_sad")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r);
            p.setPen(QPen(QColor(120, 90, 0), s.width() * 0.03));
            p.setBrush(QColor(255, 215, 0));
            p.drawEllipse(s);
            p.setBrush(Qt::black);
            p.setPen(Qt::NoPen);
            const double e = s.width() * 0.08;
            p.drawEllipse(QPointF(s.left() + s.width() * 0.35, s.top() + s.height() * 0.38), e, e);
            p.drawEllipse(QPointF(s.left() + s.width() * 0.65, s.top() + s.height() * 0.38), e, e);
            p.setPen(QPen(Qt::black, s.width() * 0.06, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            const QRectF mouth(s.left() + s.width() * 0.28, s.top() + s.height() * 0.62,
                               s.width() * 0.44, s.height() * 0.3);
            // Angles are in sixteenths of a degree: the arc runs from 20 to 160 degrees, the upper
            // part of an ellipse that sits low in the face, so it bends into a frown.
            p.drawArc(mouth, 20 * 16, 140 * 16);
        };
        m[QStringLiteral("msg_chip")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r);
            const QRectF body = s.adjusted(s.width() * 0.18, s.height() * 0.18, -s.width() * 0.18,
                                           -s.height() * 0.18);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(192, 192, 200));
            // The body's width split into nine slots; the four pins take slots 1, 3, 5 and 7 on
            // each side, so pins and gaps alternate.
            const double pin = body.width() / 9;
            for (int i = 0; i < 4; ++i) {
                const double o = body.left() + pin * (1 + 2 * i);
                const double q = body.top() + pin * (1 + 2 * i);
                p.drawRect(QRectF(o, s.top(), pin, body.top() - s.top()));
                p.drawRect(QRectF(o, body.bottom(), pin, s.bottom() - body.bottom()));
                p.drawRect(QRectF(s.left(), q, body.left() - s.left(), pin));
                p.drawRect(QRectF(body.right(), q, s.right() - body.right(), pin));
            }
            p.setBrush(QColor(60, 60, 64));
            p.drawRect(body);
        };
        m[QStringLiteral("msg_match")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r);
            const double w = s.width() * 0.12;
            const double x = s.center().x() - w / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(222, 184, 135));
            p.drawRect(QRectF(x, s.top() + s.height() * 0.45, w, s.height() * 0.55));
            p.setBrush(QColor(200, 20, 20));
            // A red ellipse a little wider than the stick makes the head just above the stick's
            // top.
            p.drawEllipse(QRectF(x - w * 0.2, s.top() + s.height() * 0.36, w * 1.4, s.height() * 0.14));
            QPainterPath flame;
            flame.moveTo(s.center().x(), s.top());
            // Two mirrored cubic curves from the top point down to the head close the flame's
            // outline.
            flame.cubicTo(s.center().x() + s.width() * 0.2, s.top() + s.height() * 0.18,
                          s.center().x() + s.width() * 0.12, s.top() + s.height() * 0.36,
                          s.center().x(), s.top() + s.height() * 0.38);
            flame.cubicTo(s.center().x() - s.width() * 0.12, s.top() + s.height() * 0.36,
                          s.center().x() - s.width() * 0.2, s.top() + s.height() * 0.18,
                          s.center().x(), s.top());
            QLinearGradient g(s.topLeft(), QPointF(s.left(), s.top() + s.height() * 0.38));
            g.setColorAt(0, QColor(255, 140, 0));
            g.setColorAt(1, QColor(255, 230, 60));
            p.setBrush(g);
            p.drawPath(flame);
        };
        m[QStringLiteral("error_background")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(236, 240, 246), QColor(196, 206, 220));
        };
        m[QStringLiteral("save_disk")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r, 0.1);
            p.setPen(QPen(QColor(20, 20, 40), 1));
            p.setBrush(QColor(40, 60, 120));
            p.drawRect(s);
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(s.left() + s.width() * 0.25, s.top(), s.width() * 0.5, s.height() * 0.3));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(s.left() + s.width() * 0.15, s.top() + s.height() * 0.55,
                              s.width() * 0.7, s.height() * 0.45));
            // The arrow sits in the upper part of the disk, pointing down into it.
            arrow(p, s.adjusted(s.width() * 0.2, -s.height() * 0.05, -s.width() * 0.2, -s.height() * 0.4),
                  90, QColor(0, 170, 0));
        };
        m[QStringLiteral("save_logo")] = [](QPainter& p, const QRectF& r) {
            p.fillRect(r, Qt::white);
            text(p, r, QStringLiteral("Kolvana"), QColor(0, 0, 128), 0.6);
        };
        m[QStringLiteral("day_header")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(225, 236, 250), QColor(160, 190, 230));
        };
        m[QStringLiteral("day_header_today")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(255, 230, 190), QColor(250, 160, 60));
        };
        m[QStringLiteral("collapse_button")] = [](QPainter& p, const QRectF& r) {
            button(p, r, QColor(170, 195, 230), QStringLiteral("<"));
        };
        m[QStringLiteral("collapse_button_today")] = [](QPainter& p, const QRectF& r) {
            button(p, r, QColor(250, 170, 80), QStringLiteral("<"));
        };
        m[QStringLiteral("week_caption_banner")] = [](QPainter& p, const QRectF& r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor(220, 232, 250));
            g.setColorAt(1, QColor(90, 130, 200));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            // A corner radius of half the height gives fully round ends.
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        };
        const char* de[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
        const char* en[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        // Each weekday number from 1 to 7 gets a strip with its label in each of the two
        // languages; the label is captured by value, so the drawing outlives the loop.
        for (int d = 1; d <= 7; ++d) {
            const QString g = QString::fromLatin1(de[d - 1]), e = QString::fromLatin1(en[d - 1]);
            m[QStringLiteral("day_strip_%1").arg(d)] = [g](QPainter& p, const QRectF& r) { strip(p, r, g); };
            m[QStringLiteral("day_strip_en_%1").arg(d)] = [e](QPainter& p, const QRectF& r) { strip(p, r, e); };
        }
        // Makes a drawing with its text captured, so the two language versions share one body.
        auto title = [](const QString& s) {
            return [s](QPainter& p, const QRectF& r) {
                gradient(p, r, QColor(214, 226, 242), QColor(170, 190, 220), false);
                vertical_text(p, r, s, QColor(30, 50, 100));
            };
        };
        m[QStringLiteral("week_strip_title")] = title(QStringLiteral("Kalenderwochen"));
        m[QStringLiteral("week_strip_title_en")] = title(QStringLiteral("calendar weeks"));
        // Same pattern for a grey banner with centred text.
        auto banner = [](const QString& s) {
            return [s](QPainter& p, const QRectF& r) {
                gradient(p, r, QColor(230, 230, 230), QColor(180, 180, 180));
                text(p, r, s, QColor(40, 40, 40), 0.5);
            };
        };
        m[QStringLiteral("search_banner")] = banner(QStringLiteral("Termineintrag / Terminsuche"));
        m[QStringLiteral("search_banner_en")] = banner(QStringLiteral("appointment entry / search date"));
        m[QStringLiteral("search_background")] = [](QPainter& p, const QRectF& r) {
            paper(p, r, QColor(235, 243, 252), QColor(215, 228, 245), false);
        };
        m[QStringLiteral("past_records_background")] = [](QPainter& p, const QRectF& r) {
            paper(p, r, QColor(245, 236, 215), QColor(230, 218, 190), true);
        };
        m[QStringLiteral("lock_confirm")] = [](QPainter& p, const QRectF& r) { tick(p, r); };
        m[QStringLiteral("lock_close")] = [](QPainter& p, const QRectF& r) {
            cross(p, r, QColor(210, 30, 30));
        };
        m[QStringLiteral("ordering")] = [](QPainter& p, const QRectF& r) {
            p.fillRect(r, Qt::white);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            text(p, r, QStringLiteral("Kolvana"), QColor(0, 0, 128), 0.25);
        };
        m[QStringLiteral("weekday_banner")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(225, 236, 250), QColor(170, 200, 235));
            text(p, r, QStringLiteral("Termine nach Wochentag"), QColor(20, 40, 90), 0.5);
        };
        m[QStringLiteral("print_banner")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(235, 240, 248), QColor(185, 200, 225));
            const double h = r.height();
            const QRectF body(r.left() + h * 0.3, r.top() + h * 0.35, h * 0.9, h * 0.35);
            p.setPen(QColor(70, 70, 80));
            p.setBrush(QColor(120, 125, 140));
            p.drawRoundedRect(body, 3, 3);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(body.left() + h * 0.15, r.top() + h * 0.12, h * 0.6, h * 0.25));
            p.drawRect(QRectF(body.left() + h * 0.15, body.bottom() - h * 0.05, h * 0.6, h * 0.22));
            text(p, r.adjusted(h * 1.3, 0, 0, 0), QStringLiteral("Termine drucken"), QColor(20, 40, 90), 0.42);
        };
        m[QStringLiteral("weekday_cover")] = [](QPainter& p, const QRectF& r) {
            p.fillRect(r, QColor(245, 245, 245));
            p.setPen(QColor(215, 215, 215));
            // Eight lines, both edges included, split the width into seven equal columns; rows
            // follow every 16 pixels.
            for (int i = 0; i <= 7; ++i) {
                const double x = r.left() + r.width() * i / 7;
                p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
            }
            for (double y = r.top(); y < r.bottom(); y += 16)
                p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        };
        m[QStringLiteral("weekday_week_header")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(245, 245, 245), QColor(200, 200, 200));
        };
        m[QStringLiteral("weekday_panel")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(150, 165, 185), QColor(110, 125, 150));
        };
        m[QStringLiteral("weekday_arrow")] = [](QPainter& p, const QRectF& r) {
            arrow(p, r, 90, QColor(220, 60, 0));
        };
        m[QStringLiteral("weekday_button")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r, 0.1);
            p.setPen(QColor(90, 90, 90));
            p.setBrush(Qt::white);
            p.drawRect(s);
            p.fillRect(QRectF(s.left(), s.top(), s.width(), s.height() * 0.28), QColor(200, 40, 40));
            p.setPen(QColor(170, 170, 170));
            // Three grey rules below the red band, at 18 percent steps of the height.
            for (int i = 1; i < 4; ++i) {
                const double y = s.top() + s.height() * (0.28 + 0.18 * i);
                p.drawLine(QPointF(s.left() + 2, y), QPointF(s.right() - 2, y));
            }
        };
        m[QStringLiteral("weekday_back")] = [](QPainter& p, const QRectF& r) {
            arrow(p, r, 180, QColor(30, 80, 170));
        };
        m[QStringLiteral("weekday_hover")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, Qt::white, QColor(255, 250, 215));
        };
        m[QStringLiteral("settings_hours_background")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(0, 0, 0), QColor(10, 30, 90));
        };
        m[QStringLiteral("password_logo")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r, 0.08);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 80, 170));
            p.drawEllipse(s);
            text(p, s, QStringLiteral("K"), Qt::white, 0.6);
        };
        m[QStringLiteral("password_banner")] = [](QPainter& p, const QRectF& r) {
            gradient(p, r, QColor(235, 242, 252), QColor(150, 180, 225));
            text(p, QRectF(r.left(), r.top() + r.height() * 0.2, r.width(), r.height() * 0.35),
                 QStringLiteral("Kolvana"), QColor(20, 50, 120), 0.8);
            text(p, QRectF(r.left(), r.top() + r.height() * 0.58, r.width(), r.height() * 0.2),
                 QStringLiteral("Büro & Praxis"), QColor(40, 70, 130), 0.7);
        };
        m[QStringLiteral("password_maker")] = [](QPainter& p, const QRectF& r) {
            p.setPen(QPen(QColor(120, 120, 120), 2));
            p.setBrush(QColor(235, 235, 235));
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
            text(p, r, QStringLiteral("kv"), QColor(90, 90, 90), 0.5);
        };
        m[QStringLiteral("version_icon")] = [](QPainter& p, const QRectF& r) {
            const QRectF s = square(r, 0.05);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(QColor(30, 80, 170));
            p.drawRect(s);
            // The red band covers the top 30 percent, over the blue square.
            p.fillRect(QRectF(s.left(), s.top(), s.width(), s.height() * 0.3), QColor(200, 40, 40));
        };
        return m;
    }();
    return d;
}

// The pictures made so far and those registered: a child of the application, so they go
// with it; the made ones are bounded, the least recently used going first.
class Store : public QObject {
public:
    // Parented to the application, so the store and every pixmap in it are deleted when the
    // application goes.
    explicit Store(QObject* app) : QObject(app) {}
    static Store* instance()
    {
        // The QPointer turns null when the application deletes the store; a later call makes a new
        // one only while an application exists, and otherwise returns nullptr.
        static QPointer<Store> store;
        if (!store && QCoreApplication::instance())
            store = new Store(QCoreApplication::instance());
        return store;
    }

    // Pictures set from outside, keyed by lower case name; not bounded, and looked up before
    // anything made.
    std::map<QString, QPixmap> registered;

    struct Key {
        QString name;
        // The ratio is stored in hundredths so that device pixel ratios compare exactly: 1.25
        // becomes 125.
        int width, height, ratio; // ratio in hundredths
        bool operator<(const Key& o) const
        {
            return std::tie(name, width, height, ratio) < std::tie(o.name, o.width, o.height, o.ratio);
        }
    };
    // A hit stamps the entry with a fresh clock value, so a lookup counts as a use for the
    // eviction order.
    const QPixmap* find(const Key& k)
    {
        auto it = made_.find(k);
        if (it == made_.end())
            return nullptr;
        it->second.used = ++clock_;
        return &it->second.pixmap;
    }
    // At the limit of 96 the entry with the smallest stamp, the least recently used, is found by a
    // linear scan and dropped before the new one goes in.
    void put(const Key& k, const QPixmap& pm)
    {
        if (made_.size() >= limit) {
            auto oldest = std::min_element(made_.begin(), made_.end(), [](const auto& a, const auto& b) {
                return a.second.used < b.second.used;
            });
            made_.erase(oldest);
        }
        made_[k] = {pm, ++clock_};
    }
    std::size_t size() const { return made_.size(); }

    static constexpr std::size_t limit = 96;

private:
    struct Made {
        QPixmap pixmap;
        quint64 used = 0;
    };
    std::map<Key, Made> made_;
    // Grows on every find and put, so a later use always has a larger stamp.
    quint64 clock_ = 0;
};

// A PNG beside the executable wins and comes back as loaded, at its own size and ratio; otherwise
// the picture is drawn fresh at the requested size.
QPixmap make(const QString& key, QSize size, qreal ratio)
{
    QPixmap pm;
    const QString file =
        QCoreApplication::applicationDirPath() + QStringLiteral("/pictures/") + key + QStringLiteral(".png");
    // read as a plain file, so that a pipe at its name cannot hold the program
    QByteArray bytes;
    // The file is read only up to 64 << 20 bytes, 64 MiB; a failed read or bad PNG data falls
    // through to drawing.
    if (QFile::exists(file) && sys::read_plain(file, bytes, 64 << 20) == 0 && pm.loadFromData(bytes))
        return pm;
    // drawn at the screen's pixels, measured in the control's
    pm = QPixmap(size * ratio);
    pm.setDevicePixelRatio(ratio);
    // Transparent first, so drawings that do not cover the whole rectangle leave the rest
    // see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The rectangle is in logical pixels; the painter scales to device pixels through the pixmap's
    // ratio.
    const QRectF r(0, 0, size.width(), size.height());
    if (auto d = drawings().find(key); d != drawings().end()) {
        d->second(p, r);
    } else {
        // Unknown: a neutral placeholder.
        p.fillRect(r, QColor(224, 224, 224));
        p.setPen(QColor(176, 176, 176));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return pm;
}

} // namespace

// The name is stored in lower case, matching the lookups; without an application there is no store
// and the call does nothing.
void register_picture(const QString& name, const QPixmap& pixmap)
{
    if (Store* s = Store::instance())
        s->registered[name.toLower()] = pixmap;
}

// True for a registered name, a drawn name, or an existing PNG file of that name; the file is not
// opened, so an unreadable one still counts.
bool known_picture(const QString& name)
{
    const QString key = name.toLower();
    const Store* s = Store::instance();
    return (s && s->registered.count(key)) || drawings().count(key) ||
           QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/pictures/") + key +
                         QStringLiteral(".png"));
}

// With no size, 32 by 32 is used, and with no ratio, the application's device pixel ratio (1
// without an application). Without a store each call draws anew and nothing is cached.
QPixmap picture(const QString& name, QSize size, qreal ratio)
{
    const QString key = name.toLower();
    if (size.isEmpty())
        size = QSize(32, 32);
    if (ratio <= 0)
        ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    Store* s = Store::instance();
    if (!s)
        return make(key, size, ratio);
    // A registered pixmap is returned as it is, whatever size or ratio was asked.
    if (auto it = s->registered.find(key); it != s->registered.end())
        return it->second;
    // Made pictures are cached per name, size and ratio, so one name at two sizes takes two
    // entries.
    const Store::Key slot{key, size.width(), size.height(), int(std::lround(ratio * 100))};
    if (const QPixmap* pm = s->find(slot))
        return *pm;
    const QPixmap pm = make(key, size, ratio);
    s->put(slot, pm);
    return pm;
}

std::size_t pictures_kept()
{
    const Store* s = Store::instance();
    // Zero when no store exists.
    return s ? s->size() : 0;
}

} // namespace qtfe

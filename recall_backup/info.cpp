// The backup help window.
#include "recall_backup/info.h"

#include "store/core/fonts.h"
#include "store/core/model.h"
#include "weekview/resolut.h"

#include <QStringList>

namespace planner {

// One window object, built on the first call and shared through the inline reference info.
InfoForm& info_instance()
{
    static InfoForm f;
    return f;
}

InfoForm::InfoForm() : Form(QStringLiteral("info")) {}

void InfoForm::design()
{
    caption() = QStringLiteral("   info");
    width() = 5835;
    height() = 3105;
    border_style() = 1;
    back_color() = 8438015;
    forms::Label& text = make(Label1_, QStringLiteral("Label1"));
    text.move(120, 90, 5580, 2535);
    text.border_style = 1;
    text.back_style = 0;
    text.font_name = fonts::arial;
    text.font_size = 9;
    text.fore_color = 0;
    forms::CommandButton& close = make(Command1_, QStringLiteral("Command1"));
    close.move(210, 2730, 1395, 315);
    close.caption = QStringLiteral("schliessen");
    close.style = 1;
    close.on_click = [this] { Command1_Click(); };
}

// The window's width and height go into resolut.fencent, and l and t read back after the call are
// used as the position for move.
void InfoForm::Form_Activate()
{
    double l = width(), t = height();
    resolut.fencent(l, t);
    move(l, t);
}

// Only page 1 has text; any other page leaves the label as it was. "eng" gets English text and an
// English close caption; every other language gets German, and the button keeps its designed
// caption.
void InfoForm::infotext(int page)
{
    if (page != 1)
        return;
    const QString crlf = QStringLiteral("\r\n");
    if (ui_language == QStringLiteral("eng")) {
        Label1().caption = QStringList({QString(), QStringLiteral("   Of the selected files, a copy is made. For data backup"),
                                        QStringLiteral("   these files are written into a directory of your choose."), QString(),
                                        QStringLiteral("   In the backup all created organizer data files are transfered"),
                                        QStringLiteral("   [irrespective of filedate] - or only those files which have"),
                                        QStringLiteral("   changed since the last date of backup.")})
                               .join(crlf);
        Command1().caption = QStringLiteral("close");
        return;
    }
    Label1().caption =
        QStringList({QString(), QStringLiteral("   Von  den  gewählten Dateien  wird  eine Kopie  angefertigt,  und"),
                     QStringLiteral("   zur Datensicherung in ein  frei wählbares  Verzeichnis"), QStringLiteral("   geschrieben."),
                     QString(), QStringLiteral("   Bei der Datensicherung werden alle angelegten Termin-Dateien"),
                     QStringLiteral("   übertragen,  [unabhängig  vom  Datei-Datum]  -  bzw. nur  die "),
                     QStringLiteral("   Dateien,  welche  seit  dem  letzten Datensicherungs-Datum ")})
            .join(crlf) +
        QStringLiteral("\n   verändert  wurden !");
}

} // namespace planner

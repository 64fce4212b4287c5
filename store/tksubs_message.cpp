// The numbered planner messages, shown in the message box.
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "settings/sprachen.h"
#include "store/main_ref.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"

namespace planner {

namespace {

// Where the box appears relative to the main window: low sits near its left edge and far down,
// standard sits further right and higher.
enum Position { standard, low };

// One numbered message: its text lines, title, button and icon codes (passed to messein
// unchanged), placement, and whether it uses the rectangle layout.
struct Entry {
    int number;
    // Line slots 1..8; nullptr leaves the slot empty.
    const char16_t* lines[9];
    const char16_t* title;
    int buttons;
    int icon;
    Position position;
    bool rectangle;
};

// Each entry leaves line slot 0 null; slots past an entry's initializers are null through
// aggregate initialization, so they stay empty.
const Entry entries[] = {
    {1,
     {nullptr, u" die Datei   >>tk.ini<<   fehlt !", u" Einstellungen müssen erneut", u" eingegeben werden !"},
     u" tk.ini", 1, 2, standard, false},
    {4,
     {nullptr, u"Es wurden keine Daten eingegeben oder", u"geändert -  speichern  abgebrochen !", nullptr,
      u"Die Daten werden auch beim beenden", u"des Progamms automatisch gespeichert."},
     u"Daten-speichern", 1, 4, standard, true},
    {9, {nullptr, u"Achtung:    Die Zeit:    ", u"liegt außerhalb der Behandlungs-Zeiten"}, u"Sperrbereich", 1, 1, low, true},
    {10,
     {nullptr, u"Es wurde  >>Behandlung<<  eingegeben -", u"aber kein Name !", nullptr,
      u"Bitte geben Sie einen Namen dazu ein !"},
     u"Eingabefehler", 1, 1, standard, false},
    {11,
     {nullptr, u"zur Zeit :      ", u"besteht bereits ein Termin !", nullptr,
      u"Der Termin wird als Doppel-Termin eingetragen !", nullptr, u"Anzahl Termin-Einträge im geplanten Zeitraum :  "},
     u"Doppel-Belegung", 1, 1, low, true},
    {12, {nullptr, u"Achtung: Die Zeit :     ", u"ist für Termin-Einträge gesperrt !"}, u"Sperrbereich", 1, 1, low, true},
    {13,
     {nullptr, u"zur Zeit :     ", u"existiert bereits ein Langzeit- oder Doppel- Termin, ",
      u"der sich mit diesem Termin überlappen würde !", nullptr, u"          Der Termin kann nicht angelegt werden !!!"},
     u"Sperrbereich", 1, 2, low, true},
    {15,
     {nullptr, u"Zwischen den Termin-Zeiten   Beginn  -u.-  Ende  ", u" müssen  mindestens  2  Termin-Intervalle  liegen !",
      u" Die   End-Zeit   muss größer sein, als die   Beginn-Zeit  !", nullptr, u"          "},
     u"Eingabefehler  Termin-Zeiten", 1, 1, standard, false},
    {16,
     {nullptr, u"Die Öffnungszeiten   >Nachmittag<   müssen", u"zeitlich hinter denen am  Vormittag  liegen !",
      u" Die   End-Zeit   muss größer sein, als die   Beginn-Zeit  !", nullptr, u"          "},
     u"Eingabefehler  Termin-Zeiten", 1, 1, standard, false},
    {17,
     {nullptr, u"Durch die Änderung des Termin-Intervalls kann es mit",
      u"bereits bestehenden Terminen zu Komplikationen kommen !", nullptr,
      u"Die Software sollte neu gestartet werden um die Termine", u"mit den neuen Vorgaben abzugleichen."},
     u"Hinweiß", 1, 4, standard, false},
    {18, {nullptr, u"Die Terminzeiten werden für alle Tage", u"einheitlich festgelegt :  "}, u"Hinweiß", 9, 4, standard, false},
    {20, {nullptr, u"Diesen Eintrag in die ", nullptr, u"Erinnerungs-Liste aufnehmen ?"}, u"Erinnerung", 10, 4, standard, false},
    {21,
     {nullptr, u" Es sind bereits  100 Elemente in der Erinnerungsliste !!", nullptr,
      u"Weitere Einträge können nicht aufgenommen werden.", nullptr, u"Löschen Sie eventuell alte Einträge."},
     u"Erinnerung", 1, 2, standard, false},
    {30,
     {nullptr, u" Der angewählte Bereich enthält bereits", u" Termin-Daten.", nullptr,
      u"        verschieben nicht möglich !", nullptr, u"  wählen Sie einen neuen Bereich aus    >OK<",
      u"  oder   >abbrechen<   um die Aktion abzubrechen. "},
     u"Termin verschieben", 9, 2, low, true},
    {41,
     {nullptr, u"      Zum Updaten der Software", u"   wird die Anwendung geschlossen", nullptr,
      u"drücken Sie  >abbrechen<  wenn Sie ", u"     kein Update ausführen möchten"},
     u"Software - updaten", 9, 4, standard, false},
    {45,
     {nullptr, u"  Im Verzeichnis Kolvana\\daten ", u"  befinden sich mehr als 3.000 Termin-Dateien.", nullptr,
      u"  Es wird empfohlen, diese Daten aus dem Verzeichnis", u"  zu nehmen. [evtl. nach Kolvana\\dateny1-y2"},
     u"Daten Archivierung", 1, 4, standard, false},
    {50,
     {nullptr, u" Es sind keine druckbaren Daten ", u" entsprechend dieser Auswahl vorhanden !"},
     u"keine Druck-Daten", 1, 4, standard, false},
};

// Linear search that returns the first entry with this number, or nullptr when there is none.
const Entry* find_entry(int number)
{
    for (const Entry& e : entries)
        if (e.number == number)
            return &e;
    return nullptr;
}

} // namespace

void TksubsForm::message(int& number, const QString& p)
{
    // A copy is kept because number is cleared before the box is shown and later receives the
    // answer.
    const int no = number;
    MessageLines lines;
    QString title, layout;
    int buttons = 0, icon = 0;
    Position position = standard;

    // For an unknown number every line, the title and the layout stay empty, and the buttons and
    // icon stay 0.
    if (const Entry* e = find_entry(no)) {
        // A null slot leaves its QString empty.
        for (int i = 1; i <= 8; ++i)
            if (e->lines[i])
                lines[i] = QString::fromUtf16(e->lines[i]);
        title = QString::fromUtf16(e->title);
        buttons = e->buttons;
        icon = e->icon;
        position = e->position;
        // The rectangle flag chooses the longer layout string; both begin with "210".
        layout = e->rectangle ? QStringLiteral("210|1875,15225,2070,11205") : QStringLiteral("210");
        switch (no) {
        case 9:
        case 12:
        case 13: lines[1] += p; break;
        case 11:
            lines[1] += vb::left(p, 5);
            lines[6] += vb::mid(p, 6);
            break;
        case 15:
        case 16: lines[5] += p; break;
        case 18: lines[2] += p; break;
        default: break;
        }
    }

    // Runs after the German text is filled in, so the translation receives the number, the
    // caller's text and the filled lines and title.
    if (ui_language == QStringLiteral("eng"))
        sprachen.tksubs_message(no, p, lines, title);

    // All eight slots are joined with "\n\r", so an empty slot in the middle becomes a blank line.
    const QString lf_cr = QStringLiteral("\n\r");
    QString text = lines[1];
    for (int i = 2; i <= 8; ++i)
        text += lf_cr + lines[i];
    // trailing empty lines go; a last line of blanks stays
    while (vb::trim(vb::right(text, 2)) == lf_cr)
        text.chop(2);

    // Low puts the box 300 right of and 7600 below the main window's corner; standard puts it 4000
    // right and 2800 below.
    double x = main_left() + (position == low ? 300 : 4000);
    double y = main_top() + (position == low ? 7600 : 2800);

    // Clears the number before the box opens.
    number = 0;
    // Only an unknown number reaches this point with no layout.
    if (layout.isEmpty())
        layout = QStringLiteral("210");
    nachricht.messein(text, buttons, title, x, y, icon, layout);
    // The modal show returns only when the box closes, so message_answer is read after the user
    // has answered.
    nachricht.show(forms::modal);
    number = message_answer;
}

} // namespace planner

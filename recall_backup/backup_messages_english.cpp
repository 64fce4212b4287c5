// The English backup messages of the hidden window `sprachen`.
#include "settings/sprachen.h"

namespace planner {

// Fills up to four lines and a title for backup message n. For some numbers x goes after the
// "number  : " label.
void SprachenForm::datensichmessage(int n, const QString& x, QString& l1, QString& l2, QString& l3, QString& l4,
                                    QString& title)
{
    // All four lines are cleared first, so a number with no case leaves them empty and the title
    // unchanged.
    l1.clear();
    l2.clear();
    l3.clear();
    l4.clear();
    // Numbers 12 and 13 use the transfer title, and every other numbered case except 7 uses the
    // backup one.
    const QString backup = QStringLiteral("data backup"), transfer = QStringLiteral("data transfer");
    switch (n) {
    case 1: l1 = QStringLiteral("please enter path for data backup"); title = backup; break;
    case 2: l1 = QStringLiteral("invalid file name !!"); title = backup; break;
    case 4: l1 = QStringLiteral("No USB-Stick connected to PC !"); title = backup; break;
    case 5:
        l1 = QStringLiteral("set marks in the check box ");
        l2 = QStringLiteral("for the files to be backed");
        title = backup;
        break;
    case 6:
        l1 = QStringLiteral("no files for transfering");
        l2 = QStringLiteral("found");
        title = backup;
        break;
    case 7:
        l1 = QStringLiteral("the path of the last backup");
        l2 = QStringLiteral("was not found or is empty !!!");
        l4 = QStringLiteral("please select new backup path ");
        // Number 7 clears the title as well.
        title.clear();
        break;
    case 8:
        l1 = QStringLiteral("invalid pathname");
        l3 = QStringLiteral("possibly too many sub-directories");
        title = backup;
        break;
    case 9:
        l1 = QStringLiteral("the backup path must not lie");
        l2 = QStringLiteral("in the data folder !");
        title = backup;
        break;
    case 10:
        // Here x goes on the third line; numbers 11 and 12 put it on the fourth.
        l1 = QStringLiteral(" files could not be copied !");
        l3 = QStringLiteral("number  : ") + x;
        title = backup;
        break;
    case 11:
        l1 = QStringLiteral(" files has been written to ");
        l2 = QStringLiteral(" the backup directory !");
        l4 = QStringLiteral("number  : ") + x;
        title = backup;
        break;
    case 12:
        l1 = QStringLiteral(" files has been transfered ");
        l2 = QStringLiteral(" to the PC ");
        l4 = QStringLiteral("number  : ") + x;
        title = transfer;
        break;
    case 13:
        l1 = QStringLiteral(" files will be transfered from USB-Stick ");
        l2 = QStringLiteral(" to PC. any existing files will be overwrite !");
        title = transfer;
        break;
    default: break;
    }
}

} // namespace planner

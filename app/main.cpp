#include "mireloapplication.h"
#include "platform.h"
#include "programwindows.h"

int main(int argc, char* argv[])
{
    MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);
    // Lets the desktop match the windows to the installed menu entry (and its icon).
    MireloApplication::setDesktopFileName(QStringLiteral("org.mirelo.Mirelo"));

    ProgramWindows windows;
    windows.MainProg.show();
    // Rows an earlier run left unexported (it crashed or was killed) can be put back.
    windows.Guard.OfferRestore();
    return MireloApplication::exec();
}

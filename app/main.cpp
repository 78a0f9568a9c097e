#include "mireloapplication.h"
#include "platform.h"
#include "programwindows.h"

int main(int argc, char* argv[])
{
    MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);

    ProgramWindows windows;
    windows.MainProg.show();
    return MireloApplication::exec();
}

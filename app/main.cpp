#include "mainprog.h"
#include "mireloapplication.h"
#include "platform.h"

int main(int argc, char* argv[])
{
    MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);

    TMainProg mainWindow;
    mainWindow.show();
    return MireloApplication::exec();
}

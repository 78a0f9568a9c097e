#include "infowindow.h"
#include "mainprog.h"
#include "mireloapplication.h"
#include "platform.h"

int main(int argc, char* argv[])
{
    MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);

    // The windows are created once, in this order, and live until the program ends; the
    // secondary windows are only shown and hidden.
    TMainProg mainWindow;
    TFInfo infoWindow;
    mainWindow.setInfoWindow(&infoWindow);

    mainWindow.show();
    return MireloApplication::exec();
}

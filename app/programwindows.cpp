#include "programwindows.h"

ProgramWindows::ProgramWindows()
{
    FTabelle.SetMode(0);
    FTabelle2.SetMode(1);
    MainProg.setInfoWindow(&FInfo);
    MainProg.setTableWindows(&FTabelle, &FTabelle2);
}

/*
 * Shows the two shared listing windows; raising and activating also brings forward one that is
 * already open behind others.
 */
#include "app/menu_listings.h"

#include "listings/gwu_main.h"
#include "listings/gwu_main_all.h"

namespace gw {

namespace {

void bringUp(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void ShowListingForm()
{
    bringUp(FormGWUMain());
}

void ShowListingOverview()
{
    bringUp(FormGWUMainALL());
}

} // namespace gw

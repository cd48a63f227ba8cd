// The consultation and reservation desks show the record they browse in the
// window's own text colour on the browse blue, as the customer form does,
// not in the grey of their disabled entry panel.
#include "consultations/gwtel_main.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "foundation/consultation_entry_service.h"
#include "foundation/reservation_entry_service.h"
#include "reservations/gwr_main.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace gw;
using namespace gw::test;

namespace {

// The darkest grey level among the field's pixels: its text.
int darkestText(QLineEdit *field)
{
    field->setText(QStringLiteral("홍길동 010-2222-3333"));
    const QImage picture = field->grab().toImage();
    int darkest = 255;
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 3; x < picture.width() - 3; ++x)
            darkest = qMin(darkest, qGray(picture.pixel(x, y)));
    return darkest;
}

// A browsed field of the desk: shown, inside the disabled entry panel.
QLineEdit *browsedField(QWidget *desk)
{
    for (QLineEdit *e : desk->findChildren<QLineEdit *>())
        if (e->isVisible() && !e->isEnabled() && e->width() > 80)
            return e;
    return nullptr;
}

TEST(DeskBrowseLook, BrowsedTextIsInTheWindowTextColour)
{
    TestFolders folders;
    folders.useDataFolder();
    CreateMissingTables(folders.dataFolder());
    ScriptedPrompts prompts;
    session().edition = 1;
    session().setLoginsOff();
    RegisterConsultationDesk();
    RegisterReservationDesk();
    for (QWidget *desk : {static_cast<QWidget *>(FormGWTelMain()), static_cast<QWidget *>(FormGWRMain())}) {
        SCOPED_TRACE(desk->objectName().toStdString());
        desk->show();
        QApplication::processEvents();
        QLineEdit *field = browsedField(desk);
        ASSERT_NE(field, nullptr);
        EXPECT_LT(darkestText(field), 100) << field->objectName().toStdString();
        desk->close();
    }
    RegisterConsultationEntryService(nullptr);
    RegisterReservationEntryService(nullptr);
    delete FormGWTelMain();
    delete FormGWRMain();
}

} // namespace

#pragma once
// Address labels: the five texts of one label built from a customer record
// (office or home address), and the drawing of one page of labels on a
// paper of the paper table, with positions from the paper's millimetres.

#include "printing/dm_paper.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QPainter;

namespace gwdb {
class Cursor;
}

namespace printing {

// The address fields of a table of the customer layout.
struct AddressFields {
    QByteArray target = "GWM39";
    QByteArray officePostal = "GWM21";
    QByteArray office1 = "GWM22";
    QByteArray office2 = "GWM23";
    QByteArray company = "GWM24";
    QByteArray department = "GWM25";
    QByteArray position = "GWM26";
    QByteArray officeName = "GWM01";
    QByteArray homePostal = "GWM31";
    QByteArray home1 = "GWM32";
    QByteArray home2 = "GWM33";
    QByteArray homeName = "GWM01";
    QByteArray code = "GWM05";
};

// One label: address lines 1 and 2, the company line, the name line and
// the spaced postal code.
struct LabelTexts {
    QString line1, line2, company, name, postal;
};

// The first seven characters of a postal code with one blank between each
// two ("132-195" -> "1 3 2 - 1 9 5").
QString SpacedPostalCode(const QString &code);

// The label of the current record: office (true) or home address.
LabelTexts LabelFor(const gwdb::Cursor &record, const AddressFields &fields, bool office,
                    const PaperData &paper);

// The page geometry the printer dialog gives.
struct PageGeometry {
    int heightDots = 0, widthDots = 0, heightMM = 0, widthMM = 0;
    int vertical(int mm) const { return heightMM > 0 ? int(qint64(mm) * heightDots / heightMM) : 0; }
    int horizontal(int mm) const { return widthMM > 0 ? int(qint64(mm) * widthDots / widthMM) : 0; }
};

// Draws one page of labels (rows x columns of the paper, row by row) on
// the painter's device. sender: the four sender lines.
void DrawLabelPage(QPainter &painter, const PaperData &paper, const PageGeometry &page,
                   const QList<LabelTexts> &labels, const QStringList &sender);

} // namespace printing

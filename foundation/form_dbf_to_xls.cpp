#include "foundation/form_dbf_to_xls.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "core/wait_cursor.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "foundation/xlsx_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kPutDir = QStringLiteral("PUTDIR");

QString savedFolder()
{
    return ReadFolderSetting(kPutDir, ProgramFolder());
}

QString itemKey(int index)
{
    return QStringLiteral("ITEM%1").arg(index, 2, 10, QLatin1Char('0'));
}

} // namespace

DbfToXlsForm::DbfToXlsForm(const QString &formName, QWidget *parent)
    : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(formName);
    setWindowTitle(QStringLiteral("XLS 파일 저장"));
    setWindowFlag(Qt::Tool);

    auto *group = new QGroupBox(QStringLiteral("저장 항목 선택"), this);
    m_list = new QListWidget(group);
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    // Three columns of items, filled top to bottom.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_allOn = new QPushButton(QStringLiteral("전체선택"), group);
    m_allOn->setObjectName(QStringLiteral("SpeedButtonAllSel"));
    m_allOff = new QPushButton(QStringLiteral("전체해제"), group);
    m_allOff->setObjectName(QStringLiteral("SpeedButtonAllUnSel"));
    for (QPushButton *b : {m_allOn, m_allOff})
        b->setAutoDefault(false);
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(state);
    };
    connect(m_allOn, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(m_allOff, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });

    m_cellType = new QCheckBox(QStringLiteral("전체 셀 타입을 텍스트로 변환"), this);
    m_cellType->setObjectName(QStringLiteral("CheckBoxCellType"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *selButtons = new QHBoxLayout;
    selButtons->addWidget(m_allOn);
    selButtons->addWidget(m_allOff);
    selButtons->addStretch();
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    groupLayout->addLayout(selButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(m_cellType);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    resize(450, 420);
    RestoreFormPosition(this, objectName(), 300, 0, false);
}

QString DbfToXlsForm::iniPath() const
{
    return FindPath(EnsureProgramLogFolder(), IniName + QStringLiteral(".INI"));
}

void DbfToXlsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_list->count() == 0) {
        const IniFile ini(iniPath());
        const IniDocument doc = ini.read();
        for (int i = 0; i < Captions.size(); ++i) {
            auto *item = new QListWidgetItem(Captions[i], m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const QString value = doc.value(objectName(), itemKey(i)).value_or(QStringLiteral("Y"));
            item->setCheckState(value.trimmed().toUpper() == QLatin1String("N") ? Qt::Unchecked
                                                                                  : Qt::Checked);
        }
        // Column width: a third of the list.
        m_list->setGridSize(QSize(qMax(60, m_list->viewport()->width() / 3 - 2),
                                  m_list->fontMetrics().height() + 6));
        m_list->setCurrentRow(0);
    }
    m_list->setEnabled(!LockColumns);
    m_allOn->setEnabled(!LockColumns);
    m_allOff->setEnabled(!LockColumns);
    (LockColumns ? static_cast<QWidget *>(m_ok) : m_list)->setFocus();
}

bool DbfToXlsForm::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_ok->click();
        return true;
    }
    return false;
}

void DbfToXlsForm::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        if (!IniName.isEmpty() && m_list->count() > 0) {
            IniFile(iniPath()).update([this](IniDocument &doc) {
                for (int i = 0; i < m_list->count(); ++i)
                    doc.setValue(objectName(), itemKey(i),
                                 m_list->item(i)->checkState() == Qt::Checked ? QStringLiteral("Y")
                                                                              : QStringLiteral("N"));
                return true;
            });
        }
        SaveFormPosition(this, objectName());
    }
    QDialog::done(result);
}

void DbfToXlsForm::confirm()
{
    // The dialog closes in every case, also when the export stopped on an
    // error (the action handler has shown it then).
    struct Close {
        DbfToXlsForm *form;
        ~Close()
        {
            form->FieldNames.clear();
            form->Captions.clear();
            form->accept();
        }
    } close{this};

    const qint64 count = recordCount();
    if (count > kMaxRecords) {
        ShowInfoMessage(QStringLiteral("처리 자료 갯수: ") + QString::number(count) + QStringLiteral("\r\r")
                        + QStringLiteral("엑셀 저장 한도(65535)를 초과하였습니다.") + QStringLiteral("\r")
                        + QStringLiteral("저장할 자료 범위 변경후, 처리요망"));
        return;
    }
    QStringList fields, captions;
    for (int i = 0; i < m_list->count() && i < FieldNames.size(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked) {
            fields << FieldNames[i];
            captions << m_list->item(i)->text();
        }
    }
    if (fields.isEmpty()) {
        ShowInfoMessage(QStringLiteral("선택한 항목이 없습니다. 확인 요망"));
        return;
    }
    exportColumns(fields, captions, count);
}

void DbfToXlsForm::exportColumns(const QStringList &fields, const QStringList &captions, qint64 count)
{
    const QString preset = ExportFileName.trimmed().isEmpty()
                               ? QStringLiteral("파일") + currentDateTime().toString(QStringLiteral("yyyyMMdd"))
                               : ExportFileName;
    QString file = prompts().saveFileName(windowTitle(), savedFolder(),
                                          WithExtension(QFileInfo(preset).fileName(), QStringLiteral("xlsx")),
                                          QStringLiteral("Excel Files (*.xlsx)"), false);
    if (file.isEmpty())
        return;
    file = WithExtension(file, QStringLiteral("xlsx"));
    WriteFolderSetting(kPutDir, QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file)
        && !AskYesNo(QStringLiteral("%1 파일이 존재합니다. 그래도 저장하시겠습니까?").arg(file)))
        return;

    WaitCursor busy;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ok, m_cancel, m_list})
        w->setEnabled(false);
    struct Bound {
        QList<QPointer<QWidget>> disabled;
        ~Bound()
        {
            for (const QPointer<QWidget> &w : disabled)
                if (w)
                    w->setEnabled(true);
        }
    } bound;
    for (QWidget *w : std::as_const(BoundControls))
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            bound.disabled.append(w);
        }
    const qint64 rows = count + 1;
    m_progress->setMaximum(int(rows + rows / 10));
    m_progress->setValue(0);

    XlsxSheet sheet(file);
    bool written = false;
    if (sheet.isOpen() && beginWalk()) {
        struct Restore {
            DbfToXlsForm *form;
            ~Restore() { form->endWalk(); }
        } restore{this};
        for (int c = 0; c < captions.size(); ++c)
            sheet.writeText(0, c, captions[c]);
        const bool textOnly = m_cellType->isChecked();
        int row = 1;
        for (; !atEnd() && row <= kMaxRecords; ++row) {
            writeRow(sheet, row, fields, textOnly);
            if (row % 256 == 0) {
                m_progress->setValue(row);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            nextRecord();
        }
        written = sheet.commit();
    }
    m_progress->setValue(m_progress->maximum());
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    m_list->setEnabled(!LockColumns);
    if (!written)
        ShowInfoMessage(QStringLiteral("자료를 저장할수 없거나 엑셀(Excel)이 설치되어 있지 않습니다. 확인 요망"));
}

// --- the table version ------------------------------------------------------

TFormDBFtoXLS::TFormDBFtoXLS(QWidget *parent)
    : DbfToXlsForm(QStringLiteral("FormDBFtoXLS"), parent)
{
}

qint64 TFormDBFtoXLS::recordCount()
{
    // The records the walk will export: those visible in the list's order
    // and filter (records marked deleted never count).
    return Table && Table->isOpen() ? Table->cursor().count() : 0;
}

bool TFormDBFtoXLS::beginWalk()
{
    if (!Table || !Table->isOpen())
        return false;
    m_kept = Table->cursor().recno();
    Table->cursor().first();
    return true;
}

bool TFormDBFtoXLS::atEnd() const
{
    return Table->cursor().eof();
}

void TFormDBFtoXLS::writeRow(XlsxSheet &sheet, int row, const QStringList &fields, bool textOnly)
{
    gwdb::Cursor &cursor = Table->cursor();
    const gwdb::Table &table = Table->table();
    for (int c = 0; c < fields.size(); ++c) {
        const QByteArray name = fields[c].toLatin1();
        const int index = table.fieldIndex(fields[c]);
        if (index < 0)
            continue;
        switch (table.field(index).type) {
        case 'M':
            sheet.writeText(row, c, SqueezeChar(cp949::decode(cursor.memo(name)), QLatin1Char(' ')));
            break;
        case 'N': {
            const QByteArray text = cursor.text(name).trimmed();
            if (text.isEmpty())
                break;
            if (textOnly)
                sheet.writeText(row, c, QString::fromLatin1(text));
            else
                sheet.writeNumber(row, c, cursor.number(name));
            break;
        }
        case 'L':
            if (!cursor.text(name).trimmed().isEmpty())
                sheet.writeText(row, c, cursor.logical(name) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        default:
            sheet.writeText(row, c, cp949::decode(cursor.text(name)));
            break;
        }
    }
}

void TFormDBFtoXLS::nextRecord()
{
    Table->cursor().next();
}

void TFormDBFtoXLS::endWalk()
{
    if (m_kept)
        Table->cursor().go(m_kept);
}

// --- the query version ------------------------------------------------------

TFormDBFtoXLS2::TFormDBFtoXLS2(QWidget *parent)
    : DbfToXlsForm(QStringLiteral("FormDBFtoXLS2"), parent)
{
}

qint64 TFormDBFtoXLS2::recordCount()
{
    return Query && Query->isOpen() ? Query->recordCount() : 0;
}

bool TFormDBFtoXLS2::beginWalk()
{
    if (!Query || !Query->isOpen())
        return false;
    Query->first();
    return true;
}

bool TFormDBFtoXLS2::atEnd() const
{
    return Query->eof();
}

void TFormDBFtoXLS2::writeRow(XlsxSheet &sheet, int row, const QStringList &fields, bool textOnly)
{
    for (int c = 0; c < fields.size(); ++c) {
        const QByteArray name = fields[c].toLatin1();
        const QVariant value = Query->value(name);
        const int type = value.typeId();
        const bool number = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
        if (number && !textOnly)
            sheet.writeNumber(row, c, value.toDouble());
        else
            sheet.writeText(row, c, Query->text(name));
    }
}

void TFormDBFtoXLS2::nextRecord()
{
    Query->next();
}

void TFormDBFtoXLS2::endWalk()
{
    Query->first();
}

} // namespace gw

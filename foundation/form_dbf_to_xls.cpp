/*
 * Exports the ticked columns of a table or a query to an xlsx sheet. The base form shows the
 * captions, checks the number of records, asks for the target file and drives the walk:
 * beginWalk(), then writeRow() and nextRecord() until atEnd(), then endWalk(). The two derived
 * forms supply those steps, one over a table's cursor and one over a query. FieldNames, Captions
 * and the list's items belong together by index, so the caller must fill both lists in the same
 * order before the form opens.
 */
#include "foundation/form_dbf_to_xls.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/wait_cursor.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "engine/field.h"
#include "foundation/form_dbf_to_xls_walk.h"
#include "foundation/xlsx_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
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
    // Index 7 gives "ITEM07". The key holds the place and not the field, so a caption inserted
    // into the list shifts the ticks remembered for those after it.
    return QStringLiteral("ITEM%1").arg(index, 2, 10, QLatin1Char('0'));
}

} // namespace

// formName becomes the object name, under which both the ticks and the window position are stored,
// so each derived form needs a name of its own.
DbfToXlsForm::DbfToXlsForm(const QString &formName, QWidget *parent)
    : Dialog(parent)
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
    // An auto-default button takes Enter while it has the focus; without this Enter could change
    // all ticks instead of starting the export.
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

void DbfToXlsForm::firstShow()
{
    // Filled only while the list is empty: a form opened again keeps its items and ticks, and
    // FieldNames must then follow the order of those items.
    if (m_list->count() == 0) {
        const IniFile ini(iniPath());
        const IniDocument doc = ini.read();
        for (int i = 0; i < Captions.size(); ++i) {
            auto *item = new QListWidgetItem(Captions[i], m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A column without a stored entry starts ticked; only "N", in either case and with
            // blanks around it ignored, unticks it.
            const QString value = doc.value(objectName(), itemKey(i)).value_or(QStringLiteral("Y"));
            item->setCheckState(value.trimmed().toUpper() == QLatin1String("N") ? Qt::Unchecked
                                                                                  : Qt::Checked);
        }
        // Column width: a third of the list.
        m_list->setGridSize(QSize(qMax(60, m_list->viewport()->width() / 3 - 2),
                                  m_list->fontMetrics().height() + 6));
        m_list->setCurrentRow(0);
    }
    // With LockColumns the ticks are shown but cannot be changed, and the focus starts on OK
    // instead of the list.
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
    // The ticks and the position are written by the first done(); m_closing keeps a later call
    // from writing them again. This runs for a cancel as well, so changed ticks are remembered
    // without an export.
    if (!m_closing) {
        m_closing = true;
        // Without a file name there is nowhere to store the ticks, and an empty list would have
        // none to store.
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
            // Runs on every way out of confirm(), early returns and exceptions included. The
            // result is therefore Accepted even when nothing was exported, so a caller cannot take
            // it as a sign that a file exists. Clearing Captions first does no harm to done(),
            // which reads the ticks from the list.
            form->FieldNames.clear();
            form->Captions.clear();
            form->accept();
        }
    } close{this};

    const qint64 count = recordCount();
    // A count equal to kMaxRecords still goes through.
    if (count > kMaxRecords) {
        ShowInfoMessage(QStringLiteral("처리 자료 갯수: ") + QString::number(count) + QStringLiteral("\r\r")
                        + QStringLiteral("엑셀 저장 한도(65535)를 초과하였습니다.") + QStringLiteral("\r")
                        + QStringLiteral("저장할 자료 범위 변경후, 처리요망"));
        return;
    }
    QStringList fields, captions;
    // Both bounds are needed: an item without a field name at its index is passed over. Field and
    // caption are added together, so the two lists stay parallel.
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
    // Without a name from the caller the proposal is "파일" and today's date, such as 파일20260105. Of
    // a given ExportFileName only the file name is used; the folder comes from the remembered
    // setting.
    const QString preset = ExportFileName.trimmed().isEmpty()
                               ? QStringLiteral("파일") + currentDateTime().toString(QStringLiteral("yyyyMMdd"))
                               : ExportFileName;
    QString file = prompts().saveFileName(windowTitle(), savedFolder(),
                                          WithExtension(QFileInfo(preset).fileName(), QStringLiteral("xlsx")),
                                          QStringLiteral("Excel Files (*.xlsx)"), false);
    if (file.isEmpty())
        return;
    // The extension is applied again because the name may have been changed in the prompt, and the
    // test for an existing file below must look at the final name.
    file = WithExtension(file, QStringLiteral("xlsx"));
    // Remembered before the overwrite question, so the folder is kept even when the answer is no.
    WriteFolderSetting(kPutDir, QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file)
        && !AskYesNo(QStringLiteral("%1 파일이 존재합니다. 그래도 저장하시겠습니까?").arg(file)))
        return;

    WaitCursor busy;
    for (QWidget *w : std::initializer_list<QWidget *>{m_ok, m_cancel, m_list})
        w->setEnabled(false);
    struct Bound {
        // Holds just the controls this export switched off, so one that was disabled before stays
        // disabled. QPointer covers a control destroyed while events are processed during the
        // walk.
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
    // One row more than the records, for the captions. The extra tenth keeps the bar short of full
    // until the sheet is committed: 1000 records give 1001 rows and a maximum of 1101.
    const qint64 rows = count + 1;
    m_progress->setMaximum(int(rows + rows / 10));
    m_progress->setValue(0);

    // Rows go out in order, so the sheet streams them to disk.
    XlsxSheet sheet(file, XlsxSheet::Order::InOrder);
    bool written = false;
    // When the sheet cannot be opened or the walk cannot start, written stays false and the
    // message at the end appears.
    if (sheet.isOpen() && beginWalk(fields)) {
        struct Restore {
            DbfToXlsForm *form;
            // Made only after beginWalk() succeeded, so endWalk() never meets a walk that was not
            // started; it also runs when writing a row throws.
            ~Restore() { form->endWalk(); }
        } restore{this};
        for (int c = 0; c < captions.size(); ++c)
            sheet.writeText(0, c, captions[c]);
        const bool textOnly = m_cellType->isChecked();
        // The progress bar and window events get a turn after the first 256
        // rows and then every 256 rows once 100 ms have passed: painting
        // the bar every few rows would cost more than the rows.
        QElapsedTimer sinceStep;
        int row = 1;
        // Row 0 holds the captions, so records take rows 1 to kMaxRecords. The bound also holds if
        // the walk meets more records than were counted beforehand.
        for (; !atEnd() && row <= kMaxRecords; ++row) {
            writeRow(sheet, row, textOnly);
            if (row % 256 == 0 && (!sinceStep.isValid() || sinceStep.elapsed() >= 100)) {
                m_progress->setValue(row);
                // Repaints and timers run, but keys and clicks wait, so the user cannot act on the
                // form or the data in the middle of the walk.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceStep.start();
            }
            nextRecord();
        }
        written = sheet.commit();
    }
    m_progress->setValue(m_progress->maximum());
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    // Not simply switched on again: a locked list has to stay locked.
    m_list->setEnabled(!LockColumns);
    if (!written)
        ShowInfoMessage(QStringLiteral("자료를 저장할수 없거나 엑셀(Excel)이 설치되어 있지 않습니다. 확인 요망"));
}

// --- the table version ------------------------------------------------------

TFormDBFtoXLS::TFormDBFtoXLS(QWidget *parent)
    : DbfToXlsForm(QStringLiteral("FormDBFtoXLS"), parent)
{
}

// Defined here because destroying the unique_ptr needs ExportWalk as a complete type, which the
// walk header included above provides.
TFormDBFtoXLS::~TFormDBFtoXLS() = default;

qint64 TFormDBFtoXLS::recordCount()
{
    // The records the walk will export: those visible in the list's order
    // and filter (records marked deleted never count).
    return Table && Table->isOpen() ? Table->cursor().count() : 0;
}

bool TFormDBFtoXLS::beginWalk(const QStringList &fields)
{
    if (!Table || !Table->isOpen())
        return false;
    m_columns.clear();
    // A name the table lacks gives a negative index that is kept in the list, so later columns
    // stay under their captions; writeRow() leaves its cells empty.
    for (const QString &name : fields)
        m_columns << Table->table().fieldIndex(name);
    // Noted before the walk moves the table's cursor, so that endWalk() can return to this record.
    m_kept = Table->cursor().recno();
    QList<int> memoFields;
    // The walk is told up front which memo fields will be asked for. The test for a negative index
    // must come first, as field() is called with that index.
    for (int field : std::as_const(m_columns))
        if (field >= 0 && Table->table().field(field).type == 'M')
            memoFields << field;
    m_walk = std::make_unique<ExportWalk>(Table->cursor(), memoFields);
    m_walk->first();
    return true;
}

bool TFormDBFtoXLS::atEnd() const
{
    return m_walk->atEnd();
}

namespace {

// The field's bytes without the blanks (and NULs) the table pads with.
QByteArrayView storedText(const gwdb::Field &f, const char *image)
{
    // A view into the record image, not a copy, so it is good only while that image is. Only the
    // end is trimmed: "  AB  " gives "  AB".
    QByteArrayView bytes(image + f.offset, f.width);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}

bool isAscii(QByteArrayView bytes)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
    // cast.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Runs of blanks become one blank and blanks at either end go, as
// SqueezeChar does (a blank byte in UTF-8 is always the character).
void squeezeBlanks(QByteArray &utf8)
{
    // Works in place: a blank is written only after at least one was read, so the writing place
    // never overtakes the reading place. For "  a  b " the leading blanks set nothing because n is
    // 0, the pair in the middle becomes one blank before "b", and the last stays pending and is
    // never written, which leaves "a b".
    char *out = utf8.data();
    bool pending = false;
    qsizetype n = 0;
    for (const char c : std::as_const(utf8)) {
        if (c == ' ') {
            pending = n > 0;
            continue;
        }
        if (pending)
            out[n++] = ' ';
        pending = false;
        out[n++] = c;
    }
    utf8.truncate(n);
}

} // namespace

void TFormDBFtoXLS::writeRow(XlsxSheet &sheet, int row, bool textOnly)
{
    const gwdb::Table &table = Table->table();
    const QByteArrayView record = m_walk->image();
    // The row stays empty in the sheet, but the caller still counts it, so later records keep
    // their row numbers.
    if (record.isEmpty())
        return;
    const char *image = record.data();
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c] < 0)
            continue;
        const gwdb::Field &f = table.field(m_columns[c]);
        switch (f.type) {
        case 'M': {
            const QByteArray memo = m_walk->memo(m_columns[c]);
            // resize(0) empties the buffer but keeps its memory for the next cell, which clear()
            // would give up.
            m_cell.resize(0);
            cp949::appendUtf8(memo.constData(), memo.size(), m_cell);
            squeezeBlanks(m_cell);
            sheet.writeUtf8(row, c, m_cell);
            break;
        }
        case 'N': {
            // Numbers may have blanks on the left as well, so both ends are trimmed. A blank
            // number leaves the cell empty instead of showing 0.
            const QByteArrayView text = storedText(f, image).trimmed();
            if (text.isEmpty())
                break;
            // As text the stored digits go out unchanged, so "12.50" keeps its last zero. Bytes
            // beyond ASCII are not valid UTF-8 on their own and take the way through QString
            // instead.
            if (textOnly && isAscii(text))
                sheet.writeUtf8(row, c, text);
            else if (textOnly)
                sheet.writeText(row, c, QString::fromLatin1(text));
            else
                sheet.writeNumber(row, c, gwdb::fieldcodec::number(f, image));
            break;
        }
        case 'L':
            // A logical field without a value gets no cell, which keeps it apart from False.
            if (!storedText(f, image).trimmed().isEmpty())
                sheet.writeUtf8(row, c, gwdb::fieldcodec::logical(f, image) ? QByteArrayView("True")
                                                                           : QByteArrayView("False"));
            break;
        default: {
            // Every other type goes out as its stored text, whether or not textOnly is set.
            // Leading blanks stay, so a right-aligned key keeps its form.
            const QByteArrayView text = storedText(f, image);
            m_cell.resize(0);
            cp949::appendUtf8(text.data(), text.size(), m_cell);
            sheet.writeUtf8(row, c, m_cell);
            break;
        }
        }
    }
}

void TFormDBFtoXLS::nextRecord()
{
    m_walk->next();
}

void TFormDBFtoXLS::endWalk()
{
    // The walk is dropped before the table's cursor it was made from is moved back. A kept number
    // of 0 means there is no record to return to.
    m_walk.reset();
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
    // A closed or absent query counts as 0, which passes the limit check; beginWalk() then refuses
    // it.
    return Query && Query->isOpen() ? Query->recordCount() : 0;
}

bool TFormDBFtoXLS2::beginWalk(const QStringList &fields)
{
    if (!Query || !Query->isOpen())
        return false;
    m_names.clear();
    // Converted once here instead of for every cell; writeRow() uses these names for both value()
    // and text().
    for (const QString &name : fields)
        m_names << name.toLatin1();
    Query->first();
    return true;
}

bool TFormDBFtoXLS2::atEnd() const
{
    // Needs no test of Query, since exportColumns() gets here only after beginWalk() returned
    // true.
    return Query->eof();
}

void TFormDBFtoXLS2::writeRow(XlsxSheet &sheet, int row, bool textOnly)
{
    for (int c = 0; c < m_names.size(); ++c) {
        const QVariant value = Query->value(m_names[c]);
        // Decided value by value, not by column: a value of another type, an invalid one included,
        // is written through text() even in a column of numbers.
        const int type = value.typeId();
        const bool number = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double;
        if (number && !textOnly)
            sheet.writeNumber(row, c, value.toDouble());
        else
            sheet.writeText(row, c, Query->text(m_names[c]));
    }
}

void TFormDBFtoXLS2::nextRecord()
{
    Query->next();
}

void TFormDBFtoXLS2::endWalk()
{
    // Unlike the table version, this leaves the query on its first record and not on the one it
    // stood on before the export.
    Query->first();
}

} // namespace gw

#include "foundation/scope_dialog.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/batch_writes.h"
#include "data/selection_keys.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/engine_error.h"
#include "engine/expr.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace gw {

ScopeDialog::ScopeDialog(const QString &name, const QString &caption, QWidget *parent, const QString &iniName)
    : Dialog(parent), m_body(new QVBoxLayout), m_progress(new QProgressBar(this)), m_iniName(iniName)
{
    enableKeyPreview(this);
    setObjectName(name);
    setWindowTitle(caption);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    // Enter moves between fields and never closes: no button is a default
    // button (a dialog adding buttons keeps them so).
    m_ok = new QPushButton(QStringLiteral("확인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!m_running)
            reject();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_body, 1);
    layout->addLayout(buttons);
}

QString ScopeDialog::iniPath() const
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), m_iniName);
}

void ScopeDialog::rememberCheck(QCheckBox *box, const QString &key)
{
    rememberValue(
        key, QStringLiteral("N"), [box] { return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); },
        [box](const QString &v) { box->setChecked(v == QLatin1String("Y")); });
}

void ScopeDialog::rememberValue(const QString &key, const QString &def, std::function<QString()> get,
                                std::function<void(const QString &)> set)
{
    m_memory.append({key, def, std::move(get), std::move(set)});
}

void ScopeDialog::loadMemory()
{
    const IniFile ini(iniPath());
    for (const Memory &m : m_memory)
        m.set(ini.readString(objectName(), m.key, m.def));
}

void ScopeDialog::firstShow()
{
    loadMemory();
}

void ScopeDialog::saveMemory()
{
    IniFile(iniPath()).update([this](IniDocument &doc) {
        for (const Memory &m : m_memory)
            doc.setValue(objectName(), m.key, m.get());
        return true;
    });
}

void ScopeDialog::okClicked()
{
    if (m_running)
        return;
    m_running = true;
    m_stopped = false;
    bool close = false;
    RunAction([&] { close = accepted(); });
    m_running = false;
    if (close || m_stopped)
        accept();
}

namespace {

// Memo texts of the table's current record, for testing a condition on it.
class CurrentMemo : public gwdb::MemoReader {
public:
    explicit CurrentMemo(const gwdb::Table &table) : m_table(table) {}
    QByteArray readMemo(int fieldIndex, QByteArrayView) const override { return m_table.memo(fieldIndex); }

private:
    const gwdb::Table &m_table;
};

} // namespace

void ScopeDialog::stampMatches(DataTable &target, const gwdb::Condition &condition,
                               const QByteArray &stampField, const QString &key)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gwdb::Cursor &c = target.cursor();
    gwdb::Table &t = target.table();
    const int field = t.fieldIndexOrThrow(QString::fromLatin1(stampField));
    const QByteArray stamp = cp949::encode(key);
    MatchCount = 0;
    try {
        c.setOrder(0);
        c.clearFilter();
        if (!condition.isEmpty())
            c.setFilter(condition);
        // The matches are listed first, in one pass: a walk that went on
        // between writes would take the tags' answer again after each one.
        const std::vector<quint32> matches = c.matchingRecnos();
        c.clearFilter();
        m_progress->setRange(0, int(qMin<size_t>(matches.size(), INT_MAX)));
        // Each record is tested again under its lock (another workstation
        // may have changed or deleted it since) and stamped only when it
        // still matches.
        std::optional<gwdb::Expr> still;
        if (!condition.isEmpty())
            still.emplace(gwdb::Expr::compile(condition, gwdb::schemaOf(t)));
        QElapsedTimer shown;
        shown.start();
        // Bounded batches, each under one table lock; window messages run
        // between batches (never inside one, where this workstation's other
        // windows would wait for the batch's locks), a few dozen times a
        // second. A record held elsewhere stops the stamping at that record.
        const CurrentMemo memo(t);
        // A record another list still at work has selected is set aside and
        // taken afterwards only when the user says so.
        HeldStamps held(key);
        std::vector<quint32> heldElsewhere;
        auto stampOne = [&](quint32 recno, bool takeHeld) {
            bool stamped = false;
            t.editRecord(recno, [&] {
                if (t.isDeleted() || (still && !still->test(gwdb::RecordImage{t.record(), &memo})))
                    return;
                if (!takeHeld && held.heldByOther(t.paddedText(field))) {
                    heldElsewhere.push_back(recno);
                    return;
                }
                t.setText(field, stamp);
                stamped = true;
            });
            if (stamped)
                ++MatchCount;
        };
        size_t next = 0;
        WriteInBatches(
            t, [&] { return next < matches.size(); }, [&] { stampOne(matches[next++], false); },
            [&] {
                if (shown.elapsed() >= 30) {
                    m_progress->setValue(MatchCount);
                    QApplication::processEvents();
                    shown.restart();
                }
            });
        if (!heldElsewhere.empty()) {
            QApplication::restoreOverrideCursor();
            const bool take = AskYesNo(QStringLiteral("%1개의 자료는 다른 작업자가 선택하여 작업 중입니다.\r\r"
                                                      "이 자료도 선택하시겠습니까?")
                                           .arg(heldElsewhere.size()));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            next = 0;
            if (take)
                WriteInBatches(
                    t, [&] { return next < heldElsewhere.size(); }, [&] { stampOne(heldElsewhere[next++], true); });
        }
        m_progress->setValue(MatchCount);
    } catch (const std::exception &e) {
        c.clearFilter();
        QApplication::restoreOverrideCursor();
        m_progress->setValue(MatchCount);
        m_stopped = true;
        const gwdb::EngineError *engine = dynamic_cast<const gwdb::EngineError *>(&e);
        throw UserError((engine ? engine->message() : QString::fromUtf8(e.what()))
                        + QStringLiteral("\r\r자료 선택이 중단되었습니다. 중단되기 전까지 %1개의 자료가 선택되었습니다.")
                              .arg(MatchCount));
    }
    c.clearFilter();
    QApplication::restoreOverrideCursor();
}

void ScopeDialog::done(int result)
{
    if (m_running)
        return;
    saveMemory();
    SaveFormPosition(this, objectName());
    QDialog::done(result);
}

bool ScopeDialog::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && !event->isAutoRepeat()) {
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace gw

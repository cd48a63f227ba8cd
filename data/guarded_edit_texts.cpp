/*
 * Builds the Korean messages a writer shows when another workstation got to a record first. Each
 * function only returns text; showing it and acting on the answer is left to the caller. Longer
 * messages are put together from shorter ones, so rewording ChangedElsewhere or GoneHappened also
 * alters the questions and refusals built on them. A \r inside a text starts a new line of the
 * message.
 */
#include "data/guarded_edit_texts.h"

namespace gw::guardtext {

QString ChangedElsewhere()
{
    return QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다. 입력한 내용은 저장되지 않았습니다.");
}

QString GoneHappened(GoneReason reason)
{
    switch (reason) {
    case GoneReason::Deleted:
        return QStringLiteral("다른 작업자가 이 자료를 삭제하였습니다.");
    case GoneReason::Rekeyed:
        return QStringLiteral("다른 작업자가 이 자료의 고유번호를 변경하였습니다.");
    case GoneReason::Replaced:
        return QStringLiteral("자료 파일이 새로 만들어져(자료정리, 복원, 가져오기 등) 이 자료를 찾을 수 없습니다.");
    case GoneReason::Closed:
        return QStringLiteral("다른 작업자가 이 자료를 마감하여 보관자료로 옮겼습니다.");
    case GoneReason::DeletedOrRekeyed:
        // DeletedOrRekeyed leaves the switch for the undecided wording below, which also answers a
        // value outside the enum, so the message is never empty.
        break;
    }
    return QStringLiteral("다른 작업자가 이 자료를 삭제하였거나 고유번호를 변경하였습니다.");
}

QString GoneMessage(GoneReason reason)
{
    return GoneHappened(reason) + QStringLiteral("\r입력한 내용은 저장할 수 없습니다.");
}

namespace {

const QString kKeepTyped =
    QStringLiteral("\r(아니오: 입력한 내용을 화면에 둡니다. 다시 저장하면 입력한 내용으로 저장됩니다)");

} // namespace

QString BothChangedQuestion(const QStringList &both)
{
    QString question = ChangedElsewhere();
    if (!both.isEmpty())
        question += QStringLiteral("\r\r함께 변경된 항목 : ") + both.join(QStringLiteral(", "));
    return question + QStringLiteral("\r\r변경된 자료를 보시겠습니까?") + kKeepTyped;
}

QString SavedUnderNewCode(const QString &oldCode, const QString &newCode)
{
    // Both codes go in through one arg call: a chained .arg(oldCode).arg(newCode) would also
    // replace a %2 standing inside the old code.
    return QStringLiteral("다른 작업자가 이 자료의 고유번호를 %1에서 %2(으)로 변경하였습니다.\r"
                          "입력한 내용은 변경된 번호의 자료로 저장되었습니다.")
        .arg(oldCode, newCode);
}

QString ChangedCheckAndRetry()
{
    return QStringLiteral("다른 작업자가 이 자료를 먼저 변경하였습니다.\r\r변경된 자료를 확인하신 후 다시 처리하십시오.");
}

QString CustomerChangedCannotProcess()
{
    return QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망");
}

QString DeskKeptTheirs(const QStringList &captions)
{
    // Without captions no sentence can be formed, so the result is empty and the caller can test
    // for that.
    if (captions.isEmpty())
        return {};
    return QStringLiteral("다른 작업자가 고객자료의 ") + captions.join(QStringLiteral(", "))
           + QStringLiteral("을(를) 먼저 변경하였습니다.\r입력한 내용은 접수자료에만 저장되었고, "
                            "고객자료의 해당 항목은 변경하지 않았습니다.");
}

QString DeskCustomerRekeyed(const QString &oldCode, const QString &newCode)
{
    return QStringLiteral("다른 작업자가 이 고객의 관리번호를 %1에서 %2(으)로 변경하였습니다.\r"
                          "입력한 내용은 변경된 관리번호로 저장되었습니다.")
        .arg(oldCode.trimmed(), newCode.trimmed());
}

QString DeskCustomerGone()
{
    return QStringLiteral("다른 작업자가 이 고객자료를 삭제하였습니다.\r"
                          "입력한 내용은 접수자료에만 저장되었고, 고객자료는 변경하지 않았습니다.");
}

QString CustomerGoneNotSaved()
{
    return QStringLiteral("다른 작업자가 이 고객자료를 삭제하였습니다.\r입력한 내용은 저장되지 않았습니다.");
}

QString StateRefused(StateRefusal why)
{
    // This part opens with a line break and the next with a blank, so together they form one
    // second line. Closed and Deleted leave out the request to try again, as the record is no
    // longer there to process.
    const QString unchanged = QStringLiteral("\r처리상태는 변경되지 않았습니다.");
    const QString again = QStringLiteral(" 변경된 자료를 확인한 후 다시 처리하십시오.");
    switch (why) {
    case StateRefusal::StateChanged:
        return QStringLiteral("다른 작업자가 이 접수자료의 처리상태를 먼저 변경하였습니다.") + unchanged + again;
    case StateRefusal::Changed:
        return QStringLiteral("다른 작업자가 이 접수자료를 먼저 변경하였습니다.") + unchanged + again;
    case StateRefusal::Closed:
        return GoneHappened(GoneReason::Closed) + unchanged;
    case StateRefusal::Deleted:
        break;
    }
    return QStringLiteral("다른 작업자가 이 접수자료를 삭제하였습니다.") + unchanged;
}

QString AttendanceChanged(const QString &name, const QString &what)
{
    // The second argument brings its own object particle (근태를), as the template puts none after
    // %2.
    return QStringLiteral("다른 작업자가 %1 직원의 %2 먼저 변경하였습니다.\r"
                          "입력한 내용은 저장되지 않았으며, 저장된 내용을 표시합니다.")
        .arg(name, what);
}

QString AttendanceDeleted(const QString &name)
{
    return QStringLiteral("다른 작업자가 %1 직원의 근태자료를 삭제하였습니다. 입력한 내용은 저장되지 않았습니다.")
        .arg(name);
}

QString QuotationDeleted()
{
    return QStringLiteral("다른 작업자가 이 견적서를 먼저 삭제하였습니다. 입력한 내용은 저장할 수 없습니다.");
}

QString QuotationGone(GoneReason reason)
{
    return reason == GoneReason::Deleted ? QuotationDeleted() : GoneMessage(reason);
}

QString QuotationLineInput(int row, const QString &caption)
{
    return QuotationLine(row) + QLatin1Char(' ') + caption;
}

QString QuotationLine(int row)
{
    // The row is shown as given, so a caller counting from 0 must add 1 first: row 0 would read
    // "0번 품목".
    return QStringLiteral("%1번 품목").arg(row);
}

} // namespace gw::guardtext

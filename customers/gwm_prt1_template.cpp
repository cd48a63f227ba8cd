// The card template the program writes under the data folder's sys on the
// first start (40 lines; see TGWMprt1 for the use of each line).

#include "customers/gwm_prt1.h"

#include "core/cp949.h"

#include <QStringList>

namespace gw {

using namespace Qt::StringLiterals;

// Builds the line list once and encodes it anew on each call.
QByteArray DefaultCardTemplate()
{
    // Position decides how a line is used: PrintCardRecord takes index 0 to 30 for the card, 32
    // for the notes heading, 33 for each notes line, and 34 and 35 for the end. Inserting or
    // removing a line shifts everything after it. The dot names must match the keys of cardFields,
    // while .MEMO is filled only in the notes line, so it works nowhere else.
    static const QStringList lines = {
    u"                              신 상 카 드"_s,
    u""_s,
    u" ========================================================================"_s,
    u" 관리번호 : .GWM05          구분일자 : .GWM07      구분코드 : .GWM06"_s,
    u" 고객성명 : .GWM01          영문한자 : .GWM02                  성별 : .GWM03"_s,
    u" 고객분류 : .GWM04          회원번호 : .GWM19"_s,
    u" 생년월일 : .GWM08          직    업 : .GWM09"_s,
    u" 휴 대 폰 : .GWM12          자 격 증 : .GWM20"_s,
    u" 전자메일 : .GWM18                               차량정보 : .GWM14"_s,
    u" ------------------------------------------------------------------------"_s,
    u" 자택우편 : .GWM31   자택주소 : .GWM32"_s,
    u"                                .GWM33"_s,
    u" 자택전화 : .GWM34          자택전화2 : .M34B           팩스 : .GWM35"_s,
    u" ------------------------------------------------------------------------"_s,
    u" 직장상호 : .GWM24                          담당부서 : .GWM25"_s,
    u" 직    책 : .GWM26          직장우편 : .GWM21"_s,
    u" 직장주소 : .GWM22"_s,
    u"            .GWM23"_s,
    u" 직장전화 : .GWM27          직장전화2 : .M27B           팩스 : .GWM28"_s,
    u" D.M 발송 : .GWM39"_s,
    u" ------------------------------------------------------------------------"_s,
    u" 기념일-1 : .GWM50      기념일-2 : .GWM51      기념일-3 : .GWM52"_s,
    u" 최근거래 : .GWM70      이용실적 : .GWM55      거래횟수 : .GWM56"_s,
    u" 누적금액 : .GWM57          미수잔액 : .GWM58"_s,
    u" ------------------------------------------------------------------------"_s,
    u" 기  타(1) : .GWM10"_s,
    u" 기  타(2) : .GWM15"_s,
    u" 기  타(3) : .GWM41"_s,
    u" 기  타(4) : .GWM43"_s,
    u" ========================================================================"_s,
    u""_s,
    u""_s,
    u" [참고사항]"_s,
    u"   .MEMO"_s,
    u" ========================================================================"_s,
    u""_s,
    u""_s,
    u""_s,
    u""_s,
    u""_s,
    };
    // The extra line end closes the last line too, so 40 entries give 40 line ends, the empty ones
    // at the bottom included. The text is stored in CP949, the encoding also used for the record's
    // own text.
    return cp949::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

} // namespace gw

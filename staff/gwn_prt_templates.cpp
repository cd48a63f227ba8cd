// The staff print templates the program writes under the data folder's sys
// on the first start: the card (37 lines, see TGWNprt1) and the list (19
// lines, see TGWNprt2).

#include "staff/gwn_prt1.h"

#include "core/cp949.h"

#include <QStringList>

namespace gw {

using namespace Qt::StringLiterals;

namespace {

// Turns a list of lines into the bytes of a template file: CP949 text with CR LF between the lines
// and after the last one. A template's trailing empty lines therefore survive as lines of their
// own.
QByteArray joined(const QStringList &lines)
{
    return cp949::encode(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

} // namespace

QByteArray DefaultStaffCardTemplate()
{
    return joined({
        u"                              직 원 신 상 카 드"_s,
        u""_s,
        u" ========================================================================"_s,
        u" 관리번호 : .GWM05          구분일자 : .GWM07      구분코드 : .GWM06"_s,
        u" 직원성명 : .GWM01          영문한자 : .GWM02            성별 : .GWM03"_s,
        u" 근무구분 : .GWM04          회원번호 : .GWM19"_s,
        u" 주민등록 : .GWM08          직    업 : .GWM09"_s,
        u" 휴 대 폰 : .GWM12          자 격 증 : .GWM20"_s,
        u" 전자메일 : .GWM18"_s,
        u" ------------------------------------------------------------------------"_s,
        u" 자택우편 : .GWM31   자택주소 : .GWM32"_s,
        u"                                .GWM33"_s,
        u" 자택전화 : .GWM34          팩    스 : .GWM35"_s,
        u" ------------------------------------------------------------------------"_s,
        u" 지사상호 : .GWM24                          담당부서 : .GWM25"_s,
        u" 직    책 : .GWM26          지사우편 : .GWM21"_s,
        u" 지사주소 : .GWM22"_s,
        u"            .GWM23"_s,
        u" 지사전화 : .GWM27          팩    스 : .GWM28"_s,
        u" D.M 발송 : .GWM39"_s,
        u" 기념일-1 : .GWM50      기념일-2 : .GWM51      기념일-3 : .GWM52"_s,
        u" ------------------------------------------------------------------------"_s,
        u" 기  타(1) : .GWM10"_s,
        u" 기  타(2) : .GWM15"_s,
        u" 기  타(3) : .GWM41"_s,
        u" 기  타(4) : .GWM43"_s,
        u""_s,
        u" [참고사항]"_s,
        u"   .MEMO"_s,
        u" ========================================================================"_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
        u""_s,
    });
}

// TGWNprt2 takes these lines by index as well, so the five lines of a record must stay at 11 to
// 15, directly after the separator at 10.
QByteArray DefaultStaffListTemplate()
{
    // In the record lines .GWM21 and .GWM31 are filled with the joined branch and home addresses,
    // not with the stored fields that the same markers show on the card. Of the two empty lines at
    // the end, the first is printed as part of the foot and the second just makes up the count of
    // 19.
    return joined({
        u"  .TITLE"_s,
        u""_s,
        u"  출력일자 : .DATE                                              페이지 : .PG"_s,
        u" ==========================================================================="_s,
        u" 순번  관리번호   직원성명   성별   근무구분   휴대폰         회원번호"_s,
        u"        지사상호                       직책           지사전화"_s,
        u"        지사주소"_s,
        u"        자택전화        자택주소"_s,
        u"        E - Mail                           기념일 1   기념일 2   기념일 3"_s,
        u" ==========================================================================="_s,
        u" ---------------------------------------------------------------------------"_s,
        u" .SEQ  .GWM05     .GWM01     .GWM03 .GWM04     .GWM12         .GWM19"_s,
        u"        .GWM24                         .GWM26         .GWM27"_s,
        u"        .GWM21"_s,
        u"        .GWM34          .GWM31"_s,
        u"        .GWM18                             .GWM50     .GWM51     .GWM52"_s,
        u" ==========================================================================="_s,
        u""_s,
        u""_s,
    });
}

} // namespace gw

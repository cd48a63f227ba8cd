#pragma once
// The SMS service gateway: the four calls the sending dialog makes to the
// outside message service, in the order and with the arguments it makes them.
//
// Arguments follow the service's own calling convention: "in" values are
// passed by value, "out" texts are returned through references, "var"
// integers are passed in and returned through references. Every call returns
// an integer result code (see sms_codes.h for their meaning and texts).
//
// A call that cannot reach the service or gets an answer it cannot read
// (network failure, time-out, malformed reply) throws SmsGatewayError with a
// message for the user; result codes are reserved for what the service says.

#include <QString>
#include <stdexcept>

class SmsGatewayError : public std::runtime_error
{
public:
    explicit SmsGatewayError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class SmsGateway
{
public:
    virtual ~SmsGateway() = default;

    // Logs in. Code 1 = logged in.
    virtual int login(const QString &memberId, const QString &password,
                      QString &affiliateCode, QString &memberName,
                      QString &text1, QString &text2, QString &text3,
                      int &balance, int &unitPrice) = 0;

    // Refreshes the account's balance and unit price. mode is "0".
    virtual int getAccountInfo(const QString &memberId, const QString &password,
                               const QString &affiliateCode, const QString &mode,
                               int &balance, int &unitPrice,
                               QString &text, int &number1, int &number2) = 0;

    // Sends one text message. kind is 0, dept "DeptName"; the numbers come in
    // three parts (first three digits, middle, last four digits); date is
    // "YYYYMMDD" and time "HHNN00", or "00000000" and "000000" for at once.
    // Codes 1 and 79 are a success.
    virtual int sendSms(int kind, const QString &memberId, const QString &memberName,
                        const QString &affiliateCode, const QString &dept,
                        const QString &to1, const QString &to2, const QString &to3,
                        const QString &toName,
                        const QString &from1, const QString &from2, const QString &from3,
                        const QString &message, const QString &date, const QString &time,
                        int &balance, int &unitPrice) = 0;

    // Sends one multimedia message. kind is "0"; to and from are whole digit
    // strings; when is "YYYYMMDDHHNN0000" or sixteen zeros for at once; the
    // three flags are 0. Code 1 is a success.
    virtual int sendMms(const QString &kind, const QString &memberId,
                        const QString &affiliateCode, const QString &to,
                        const QString &from, const QString &title,
                        const QString &message, const QString &when,
                        int flag1, int flag2, int flag3) = 0;
};

#pragma once
// How any module opens the SMS sending dialog (which lives in sms/)
// without depending on it: the caller fills an SmsDialogRequest and calls
// OpenSmsDialog(); the sms module registers the implementation at
// start-up. The dialog always ends with Cancel; callers read nothing back.
// Callers that can be interrupted by incoming calls hold the caller-ID pop-up
// (Session::holdCidPopup) around the call.

#include <QString>

#include <functional>
#include <optional>

// One recipient row as a source gives it: the values of its name and phone
// fields and, where the source has one, the birth date field (GWM08) as
// stored; std::nullopt when the source has no birth date field.
struct SmsRecipientRow {
    QString name;
    QString number;
    std::optional<QString> birthDate;
};

// The records a dialog sends to: a customer list (its filter and order as
// the caller set them), or one current record. A table adapter maps its
// name and phone fields onto rows.
class SmsRecipientSource {
public:
    virtual ~SmsRecipientSource() = default;
    // Number of records matching the source's filter (0 when it cannot tell).
    virtual int matchingCount() const = 0;
    // Total number of records.
    virtual int recordCount() const = 0;
    // Visits every record in order; the source's position is the same after.
    virtual void forEachRow(const std::function<void(const SmsRecipientRow &)> &visit) = 0;
    // The current record.
    virtual SmsRecipientRow currentRow() const = 0;
};

struct SmsDialogRequest {
    SmsRecipientSource *source = nullptr; // not owned; may be null
    bool singleMode = false;              // false: bulk over source
    QString replyNumber;                  // preset reply number
    QString messageText;                  // initial message
    QString nameField;                    // field names the source maps
    QString phoneField;                   // source is used only when set
    QString directName;                   // a recipient given directly
    QString directNumber;
};

class SmsDialogService {
public:
    virtual ~SmsDialogService() = default;
    virtual void openSmsDialog(const SmsDialogRequest &request) = 0;
};

inline SmsDialogService *&smsDialogServiceSlot()
{
    static SmsDialogService *service = nullptr;
    return service;
}

// Registers the implementation (not owned; nullptr unregisters).
inline void RegisterSmsDialogService(SmsDialogService *service)
{
    smsDialogServiceSlot() = service;
}

// Opens the dialog modally; false when no implementation is registered.
inline bool OpenSmsDialog(const SmsDialogRequest &request)
{
    if (SmsDialogService *service = smsDialogServiceSlot()) {
        service->openSmsDialog(request);
        return true;
    }
    return false;
}

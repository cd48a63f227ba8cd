/*
 * Runs user actions and turns whatever they throw into one message on screen. RunAction() catches
 * everything and leaves it to ShowCurrentException(), which first asks the registered test whether
 * to stay silent and then picks the text.
 */
#include "core/action.h"

#include "core/gw_error.h"
#include "core/prompts.h"

namespace gw {

namespace {
const char *const kUnknown = "알 수 없는 오류가 발생하여 작업을 중단합니다.";

std::function<bool(const std::exception &)> &unspoken()
{
    // Created at first use, so the test can be registered even during static initialization.
    static std::function<bool(const std::exception &)> test;
    return test;
}

bool isUnspoken(std::exception_ptr e)
{
    // With no test registered, every error is shown. So is one that is not a std::exception, or
    // one whose test itself throws.
    if (!e || !unspoken())
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        try {
            return unspoken()(ex);
        } catch (...) {
        }
    } catch (...) {
    }
    return false;
}
} // namespace

void setUnspokenErrors(std::function<bool(const std::exception &)> test)
{
    unspoken() = std::move(test);
}

QString exceptionMessage(const std::exception &e)
{
    // UserError comes first because it carries its own message; an empty what() falls back to the
    // general text.
    if (auto *user = dynamic_cast<const UserError *>(&e))
        return user->message();
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QString::fromUtf8(kUnknown) : text;
}

QString exceptionMessage(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return exceptionMessage(ex);
    } catch (...) {
    }
    return QString::fromUtf8(kUnknown);
}

void ShowCurrentException()
{
    if (isUnspoken(std::current_exception()))
        return;
    const QString message = exceptionMessage(std::current_exception());
    // Showing the message must not throw out of the handler either.
    try {
        ShowInfoMessage(message);
    } catch (...) {
    }
}

bool RunAction(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace gw

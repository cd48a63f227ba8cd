#pragma once
// The action handler: every user action (button, key, menu command, timer,
// serial or network event) runs inside RunAction. An exception thrown by the
// action is shown once through ShowInfoMessage and the action is abandoned;
// no exception ever reaches Qt's event loop.
//
//   connect(button, &QPushButton::clicked, this, gw::guarded([this] { save(); }));
//   gw::RunAction([&] { table.post(); });

#include <exception>
#include <functional>
#include <QString>

namespace gw {

// Runs action; returns true when it ran to its end, false when an exception
// stopped it (its message has then been shown).
bool RunAction(const std::function<void()> &action);

// The message a user sees for an exception: UserError's message, else what()
// decoded as UTF-8, else a general message.
QString exceptionMessage(const std::exception &e);
QString exceptionMessage(std::exception_ptr e);

// Shows the message of the exception being handled (call inside a catch
// block) the same way RunAction does.
void ShowCurrentException();

// Exceptions that end their action without a word: the user stopped it
// himself (he would not wait for another workstation) and knows why. The
// layer that raises them names them here (the core does not know the
// engine's errors); none by default.
void setUnspokenErrors(std::function<bool(const std::exception &)> test);

// Wraps a no-argument callable so that it runs inside RunAction; for
// connecting signals to slots.
template <typename F>
auto guarded(F f)
{
    return [f = std::move(f)]() { RunAction(f); };
}

} // namespace gw

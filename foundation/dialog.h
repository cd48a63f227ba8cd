#pragma once
// Dialog: the base of the dialogs that do opening work (load the entry from
// a table or the settings, put today's dates in, pick the remembered item,
// place themselves).
//
// firstShow() does that work once per opening: on the first show since the
// dialog was made or last closed (done() — OK, Cancel, Esc, exec()'s end —
// or a close). A dialog restored from minimised, or shown again by the
// window manager, gets a spontaneous show: that never runs firstShow(), so
// what the user typed, ticked or chose stays as it was.
//
// A dialog's own showEvent is this base's; a dialog puts its opening work in
// firstShow() (an override calls its base's firstShow() first). firstShow()
// runs inside the action handler.

#include <QDialog>

namespace gw {

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    virtual void firstShow() {}

    void showEvent(QShowEvent *event) final;
    bool event(QEvent *event) override;

private:
    bool m_opened = false;
};

} // namespace gw

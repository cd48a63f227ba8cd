#pragma once
// The main window: decides the edition, knows whether this workstation is
// a network client, opens the caller-ID ports and hands every received call
// to the caller road, sends or receives the caller-ID notice, and owns the
// caller-ID windows. Its menus grow with the modules.
#include "callerid/caller_match.h"
#include "callerid/cid_notice.h"
#include "callerid/cid_serial_port.h"
#include "callerid/cid_settings.h"
#include "foundation/key_preview.h"

#include <QMainWindow>

class QLabel;

namespace gw {

class TFormGWCIDLOG;

// Caption and application title of an edition.
QString EditionTitle(int edition);

class TFormMain : public QMainWindow, public KeyPreview, private CidNoticeHandler {
    Q_OBJECT
public:
    // Creation: edition, caption, network client, owner name, broadcaster,
    // the waybill batch emptied.
    explicit TFormMain(int edition, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The caption before the owner and processor are added.
    QString editionTitle() const { return m_title; }
    bool isNetworkClient() const { return m_networkClient; }
    bool isCidBroadcaster() const { return m_broadcaster; }

    // The caller-ID windows (created hidden, in start-up order) and the one
    // of the running edition.
    void setCallerIdWindows(TFormGWCIDLOG *general, TFormGWCIDLOG *property);
    TFormGWCIDLOG *callerIdWindow() const;

    CallerRoad &callerRoad() { return m_road; }
    CidPortSet &ports() { return m_ports; }
    CidNoticeReceiver *noticeReceiver() const { return m_receiver; }

    // What showing the window runs (caption, settings, ports, notice,
    // archiving); called once, on the first show.
    void startCallerId();
    // Closing: ports, notice sender and receiver.
    void stopCallerId();
    // Alt+F12: a fixed number handled as a received call.
    void testCall();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void cidNoticeReceived(const QByteArray &number) override;
    void portOpened();
    void portClosed();
    void archiveOldCalls();
    // Sizes the strip so that it and its frame take the top 100 pixels.
    void fitStrip();

    int m_edition;
    QString m_title;
    bool m_networkClient = false;
    bool m_broadcaster = false;
    bool m_started = false;
    QString m_ownerName;
    CidSettings m_settings;
    CidLineLabel m_lineLabel;
    CallerRoad m_road;
    CidPortSet m_ports;
    CidNoticeSender m_sender;
    CidNoticeReceiver *m_receiver = nullptr;
    TFormGWCIDLOG *m_cidGeneral = nullptr;
    TFormGWCIDLOG *m_cidProperty = nullptr;
    QLabel *m_picture = nullptr;
};

} // namespace gw

// SPDX-License-Identifier: MIT
// A viewer for one test case: a settings store under Reg (a fresh one in memory, or the test's
// own, filled beforehand), the viewer loaded over it, shown and active, and everything it
// opened destroyed afterwards.
#pragma once

#include <QObject>
#include <memory>

#include "settings/settingsstore.h"

namespace pictavo {
class FrmView;
}

namespace pictavo::testsupport {

class ViewerSession {
public:
    // Over a fresh store in memory, with the viewer open.
    ViewerSession();
    // Over the test's store, which outlives the session; the viewer opens at the first
    // reopen(), once the test has stored what it starts from.
    explicit ViewerSession(SettingsStore &store);
    ~ViewerSession();
    ViewerSession(const ViewerSession &) = delete;
    ViewerSession &operator=(const ViewerSession &) = delete;

    FrmView &view() { return *m_view; }
    SettingsStore &store() { return *m_store; }
    // Loads the viewer afresh over the same store, as the next run would.
    FrmView &reopen();

private:
    // Puts the store under Reg, with no window of an earlier session left.
    void useStore();

    std::unique_ptr<MemorySettingsStore> m_ownStore;
    SettingsStore *m_store;
    std::unique_ptr<FrmView> m_view;
};

// The base of a test class whose every test function starts with a session of its own. A class
// with more to set up declares its own init() and cleanup() and calls these from them.
class ViewerSessionTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ViewerSession> m_session;
    FrmView *m_view = nullptr;  // the session's viewer

protected slots:
    void init();
    void cleanup();
};

}  // namespace pictavo::testsupport

// SPDX-License-Identifier: MIT
// A viewer for one test case: a fresh settings store in memory under Reg, the viewer loaded
// over it, shown and active, and everything it opened destroyed afterwards.
#pragma once

#include <memory>

#include "settings/settingsstore.h"

namespace pictavo {
class FrmView;
}

namespace pictavo::testsupport {

class ViewerSession {
public:
    ViewerSession();
    ~ViewerSession();
    ViewerSession(const ViewerSession &) = delete;
    ViewerSession &operator=(const ViewerSession &) = delete;

    FrmView &view() { return *m_view; }
    MemorySettingsStore &store() { return *m_store; }
    // Loads the viewer afresh over the same store, as the next run would.
    FrmView &reopen();

private:
    std::unique_ptr<MemorySettingsStore> m_store;
    std::unique_ptr<FrmView> m_view;
};

}  // namespace pictavo::testsupport

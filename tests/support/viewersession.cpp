// SPDX-License-Identifier: MIT
#include "viewersession.h"

#include <QTest>

#include "app/forms.h"
#include "app/viewerlinks.h"
#include "settings/creg.h"
#include "settings/schema.h"
#include "viewer/frmview.h"

namespace pictavo::testsupport {

ViewerSession::ViewerSession()
    : m_ownStore(std::make_unique<MemorySettingsStore>()), m_store(m_ownStore.get()) {
    useStore();
    reopen();
}

ViewerSession::ViewerSession(SettingsStore &store) : m_store(&store) {
    useStore();
}

void ViewerSession::useStore() {
    forms::discardIcon();
    forms::discardBrowser();
    forms::discardOrgFav();
    useStoreForReg(*m_store);
    Reg().setTitle(schema::Application);
}

ViewerSession::~ViewerSession() {
    m_view.reset();
    forms::discardIcon();
    forms::discardBrowser();
    forms::discardOrgFav();
}

FrmView &ViewerSession::reopen() {
    m_view.reset();
    m_view = std::make_unique<FrmView>();
    linkViewer(*m_view);
    m_view->show();
    // Shortcuts reach only the active window; no window manager activates it here.
    m_view->activateWindow();
    if (!QTest::qWaitForWindowActive(m_view.get()))
        qWarning("the viewer did not become the active window");
    return *m_view;
}

void ViewerSessionTest::init() {
    m_session = std::make_unique<ViewerSession>();
    m_view = &m_session->view();
}

void ViewerSessionTest::cleanup() {
    m_view = nullptr;
    m_session.reset();
}

}  // namespace pictavo::testsupport

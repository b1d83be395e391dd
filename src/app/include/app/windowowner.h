// SPDX-License-Identifier: MIT
// One owner per window: the window is created, and its load step run, on first reference;
// unloading destroys the widgets while the owner and its plain values live on.
#pragma once

#include <QPointer>
#include <functional>

namespace pictavo {

template <typename Window>
class WindowOwner {
public:
    using Factory = std::function<Window *()>;
    explicit WindowOwner(Factory factory) : m_factory(std::move(factory)) {}

    // The window, loading it first when it is not loaded.
    Window &get() {
        if (!m_window) m_window = m_factory();
        return *m_window;
    }
    bool isLoaded() const { return !m_window.isNull(); }
    Window *ifLoaded() const { return m_window.data(); }
    void unload() { delete m_window.data(); }

private:
    Factory m_factory;
    QPointer<Window> m_window;
};

}  // namespace pictavo

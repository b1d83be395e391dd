# SPDX-License-Identifier: MIT
"""Windows under a real window manager: where they come back, minimised tool windows,
dialogs above tool windows, tips of a window without focus."""
from conftest import wait_until, walk

ORGANIZER = "Favourit Folders"


def viewer_title(app):
    return app.viewer()["name"]


def test_viewer_comes_back_where_it_was_left_run_after_run(start, folder):
    places = []
    for run in range(6):
        app = start(str(folder))
        title = viewer_title(app)
        app.activate(title)
        places.append(app.client_geometry(title)[:2])
        assert app.quit() == 0
    assert len(set(places[1:])) == 1, "the viewer moved between runs: %s" % places


def test_stored_places_off_every_screen_are_pulled_back(start, folder, desktop):
    config = desktop.scratch / "home" / ".config" / "Pictavo"
    config.mkdir(parents=True, exist_ok=True)
    (config / "Pictavo.ini").write_text(
        "[StartUp]\nLeft=-60000\nTop=60000\nDir=%s\n"
        "[Favourit Folder]\nLeft=60000\nTop=-60000\n" % folder)
    app = start()
    for title in (viewer_title(app), ORGANIZER):
        wait_until(lambda: app.x_window(title), what=title)
        x, y, width, height = app.client_geometry(title)
        # Enough of the title bar to take hold of.
        assert -width + 32 <= x <= 1280 - 32, (title, x)
        assert 0 < y <= 1024 - 20, (title, y)


def map_state(app, title):
    window = app.x_window(title)
    if window is None:
        return "gone"
    info = app.desktop.run(["xwininfo", "-id", window]).stdout.decode()
    return info.split("Map State:")[1].split()[0]


def test_minimised_organizer_comes_back_with_its_tick(start, folder):
    app = start(str(folder))
    wait_until(lambda: map_state(app, ORGANIZER) == "IsViewable", what="the organizer")
    app.xdo("windowminimize", "--sync", app.x_window(ORGANIZER))
    wait_until(lambda: map_state(app, ORGANIZER) != "IsViewable", what="minimised")

    viewer = app.viewer()
    tick = app.one(viewer, name="Show Fav. Folders")
    assert "checked" in tick["states"]
    app.act(tick)  # off
    tick = app.one(app.viewer(), name="Show Fav. Folders")
    assert "checked" not in tick["states"]
    app.act(tick)  # on again
    wait_until(lambda: map_state(app, ORGANIZER) == "IsViewable",
               what="the organizer shown again by its tick")

    # Minimised again, it comes back when the viewer is minimised and restored.
    app.xdo("windowminimize", "--sync", app.x_window(ORGANIZER))
    wait_until(lambda: map_state(app, ORGANIZER) != "IsViewable", what="minimised")
    viewer = app.x_window(viewer_title(app))
    app.xdo("windowminimize", "--sync", viewer)
    app.xdo("windowactivate", "--sync", viewer)
    wait_until(lambda: map_state(app, ORGANIZER) == "IsViewable",
               what="the organizer shown again with the viewer")


def test_message_box_sits_above_the_organizer(start, folder, desktop):
    config = desktop.scratch / "home" / ".config" / "Pictavo"
    config.mkdir(parents=True, exist_ok=True)
    gone = folder.parent / "gone"
    (config / "Pictavo.ini").write_text(
        "[StartUp]\nDir=%s\n[Favourit]\nFav0=%s\n" % (folder, gone))
    app = start()
    wait_until(lambda: map_state(app, ORGANIZER) == "IsViewable", what="the organizer")
    app.menu("Favourit", "Gone")
    wait_until(lambda: app.x_window("Error"), what="the message box")
    order = app.stacking()
    assert order.index("Error") > order.index(ORGANIZER), order
    app.activate("Error")
    app.keys("Return")


def test_tool_window_tips_show_without_focus(start, folder):
    app = start(str(folder))
    wait_until(lambda: map_state(app, ORGANIZER) == "IsViewable", what="the organizer")
    app.activate_viewer()
    organizer = app.wait_window(ORGANIZER)
    buttons = [n for n in walk(organizer) if n["role"] == "push button" and n["extents"]
               and n["description"]]
    assert buttons, "the organizer's toolbar has no buttons with tips"
    x, y, width, height = buttons[0]["extents"]
    app.xdo("mousemove", "--sync", x + width // 2 - 3, y + height // 2 - 2)
    app.xdo("mousemove", "--sync", x + width // 2, y + height // 2)

    def tip_showing():
        return any(n["role"] == "tool tip" and "showing" in n["states"]
                   for n in app.windows()) or app.find(app.tree(), role="tool tip")
    wait_until(tip_showing, timeout=8, what="a tool tip over the organizer's toolbar")

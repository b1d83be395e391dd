# SPDX-License-Identifier: MIT
"""Windows under a real window manager: where they come back, minimised tool windows,
dialogs above tool windows, tips of a window without focus."""
from conftest import ASIDE, wait_until, walk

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
    desktop.write_settings(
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
    gone = folder.parent / "gone"
    desktop.write_settings(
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


def unreadable_controls(app, window):
    """Controls a screen reader cannot tell apart: showing, but with no name or no size."""
    problems = []
    for node in walk(window):
        if "showing" not in node["states"]:
            continue
        role, box = node["role"], node["extents"]
        if role in ("push button", "toggle button", "check box", "radio button", "combo box",
                    "list", "tree", "table", "slider", "scroll bar", "text", "page tab"):
            if not node["name"].strip():
                problems.append("unnamed %s at %s" % (role, box))
            if box and (box[2] <= 0 or box[3] <= 0):
                problems.append("zero-size %s %r" % (role, node["name"]))
    return problems


def overlapping_labels(window):
    boxes = [(n["name"], n["extents"]) for n in walk(window)
             if n["role"] == "label" and "showing" in n["states"] and n["extents"]]
    overlaps = []
    for i, (name, (x, y, w, h)) in enumerate(boxes):
        for other, (x2, y2, w2, h2) in boxes[i + 1:]:
            if x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
                overlaps.append((name, other))
    return overlaps


def test_every_window_reads_whole(start, folder, desktop):
    desktop.write_settings(ASIDE + "Dir0=%s\n" % folder)
    app = start(str(folder / "alpha.ico"))
    app.menu("View", "Multi Icon Browser")
    app.wait_window("Multi Icon Browser")
    for window in app.windows():
        assert not unreadable_controls(app, window), (window["name"],
                                                      unreadable_controls(app, window))
    app.activate_viewer()
    app.keys("ctrl+F1")
    about = app.wait_window("About...")
    assert not unreadable_controls(app, about)
    assert not overlapping_labels(about), overlapping_labels(about)
    names = [n["name"] for n in walk(about) if n["role"] == "label"]
    assert len(names) == len(set(names)), names


def test_separators_show_in_the_favourit_menu(start, folder, desktop):
    desktop.write_settings(
        ASIDE + "[Favourit]\nFav0=<->\nFav1=%s\nFav2=<->\n" % folder)
    app = start(str(folder))
    bar = app.one(app.viewer(), role="menu bar")
    menu = [n for n in bar["children"] if n["name"] == "Favourit"][0]
    entries = [n["role"] for n in menu["children"][0]["children"]]
    # The fixed items, the fixed line, then every stored entry: line, folder, line.
    assert entries == ["menu item", "menu item", "separator", "separator", "menu item",
                       "separator"], entries


def test_pattern_is_used_as_typed(start, folder):
    app = start(str(folder))
    organizer = app.wait_window(ORGANIZER)
    app.click_node(app.one(organizer, role="push button", name="Add New Favourite"))
    dialog = wait_until(lambda: [w for w in app.windows() if w["role"] == "dialog"],
                        what="the directory dialog")[0]
    pattern = app.one(dialog, role="combo box", name="File pattern")
    edit = app.one(pattern, role="text")
    app.click_node(edit)
    app.keys("ctrl+a")
    app.type("*.b")
    dialog = app.find(app.tree(), role="dialog")[0]
    text = app.one(app.one(dialog, role="combo box", name="File pattern"), role="text")["text"]
    assert text == "*.b", text
    app.keys("Escape")


def test_browser_frames_go_with_the_pointer(start, folder, desktop):
    desktop.write_settings(ASIDE + "Dir0=%s\n" % folder)
    app = start(str(folder))
    app.menu("View", "Multi Icon Browser")
    slots = wait_until(lambda: [n for n in walk(app.wait_window("Multi Icon Browser"))
                                if n["role"] == "push button" and ".ico" in n["name"]],
                       what="slots with icons")
    area = app.one(app.wait_window("Multi Icon Browser"), role="image", name="Pictures")
    x, y, width, height = area["extents"]
    app.xdo("mousemove", "--sync", 5, 5)
    before = app.screenshot().crop((x, y, x + width, y + height))
    sx, sy, sw, sh = slots[0]["extents"]
    app.xdo("mousemove", "--sync", sx + sw // 2, sy + sh // 2)
    wait_until(lambda: app.screenshot().crop((x, y, x + width, y + height)) != before,
               what="a raised frame")
    # Straight out of the window, as a quick hand leaves it.
    app.xdo("mousemove", "--sync", 5, 5)
    wait_until(lambda: app.screenshot().crop((x, y, x + width, y + height)) == before,
               what="the frame erased")

# SPDX-License-Identifier: MIT
"""The viewer as its users meet it: read by a screen reader, driven by keys and the mouse."""
import pytest

from conftest import outline, wait_until, walk

MENUS = {
    "File": ["View Types", "Convent As Bitmap", "Exit"],
    "Edit": ["Copy", "Drawing Pen", "Pen Color ...", "Slide Show", "Edit Source"],
    "View": ["Actual Size Window", "Zoom Size", "Next Icon", "Prev Icon", "Multi Icon Browser"],
    "Options": ["General Options ..."],
    "Favourit": ["Add New Fav. Folder", "Show Fav. Folders"],
    "Help": ["About"],
}


def menu_items(app, viewer, title):
    bar = app.one(viewer, role="menu bar")
    menu = [n for n in bar["children"] if n["name"] == title]
    assert menu, "no menu %r in the menu bar" % title
    return [n for n in walk(menu[0]) if n["role"] in ("menu item", "check menu item")
            and n is not menu[0]]


def test_every_menu_reads_with_its_items_ticks_and_shortcuts(start, folder):
    app = start(str(folder / "alpha.ico"))
    viewer = app.viewer()
    for title, expected in MENUS.items():
        names = [n["name"] for n in menu_items(app, viewer, title)]
        for name in expected:
            assert name in names, "%s menu lacks %r: %s" % (title, name, names)
    view_items = {n["name"]: n for n in menu_items(app, viewer, "View")}
    # The actual-size window opens at start-up, so its tick is read as on.
    assert "checked" in view_items["Actual Size Window"]["states"]
    assert "checked" not in view_items["Multi Icon Browser"]["states"]
    shortcuts = {n["name"]: [key for _, key in n["actions"]] for n in
                 menu_items(app, viewer, "Edit")}
    assert any("F2" in key for key in shortcuts["Slide Show"]), shortcuts["Slide Show"]


def test_every_control_is_named_and_no_button_is_empty(start, folder):
    app = start(str(folder / "alpha.ico"))
    viewer = app.viewer()
    problems = []
    for node in walk(viewer):
        role, name, box = node["role"], node["name"], node["extents"]
        if "showing" not in node["states"]:
            continue
        if role in ("push button", "toggle button", "combo box", "list", "tree", "table",
                    "slider", "scroll bar", "check box", "radio button", "text", "page tab"):
            if not name.strip():
                problems.append("unnamed %s at %s" % (role, box))
        if role in ("push button", "toggle button") and box and (box[2] <= 0 or box[3] <= 0):
            problems.append("zero-size %s %r" % (role, name))
    combos = [n for n in walk(viewer) if n["role"] == "combo box"]
    for combo in combos:
        # Named for what it is for, not for the value it holds.
        if combo["value"] is not None or combo["text"]:
            assert combo["name"] != (combo["text"] or ""), combo["name"]
    assert not problems, "\n".join(problems + outline(viewer))

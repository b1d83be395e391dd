# SPDX-License-Identifier: MIT
"""Each window's main path, walked as a user walks it."""
from conftest import ASIDE, outline, wait_until, walk

import pictures


def panels(app):
    bar = app.one(app.viewer(), role="status bar")
    return [n["name"] for n in bar["children"]]


def view_colours(app):
    """The colours the view shows, from a screenshot of its place on screen."""
    view = app.one(app.viewer(), role="image", name="View")
    x, y, width, height = view["extents"]
    shot = app.screenshot().crop((x, y, x + width, y + height))
    return {colour for _, colour in shot.getcolors(width * height)}


def click_file(app, name):
    files = app.one(app.viewer(), role="list", name="Files")
    app.click_node(app.one(files, name=name))


def test_open_step_and_zoom(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    click_file(app, "delta.bmp")
    wait_until(lambda: panels(app)[0] == "Delta.Bmp", what="the file's name in the status bar")
    assert app.viewer()["name"].startswith("Delta.Bmp")
    assert panels(app)[4] == "3/5"
    app.menu("View", "Zoom Size", "800%")
    wait_until(lambda: panels(app)[2] == "800%", what="800% in the status bar")
    wait_until(lambda: {pictures.YELLOW, pictures.GREEN} <= view_colours(app),
               what="the bitmap painted at 800%")
    app.keys("F5")  # next icon
    wait_until(lambda: panels(app)[0] == "Gamma.Cur", what="the next file")
    assert panels(app)[4] == "4/5"


def test_slide_show_steps_through_the_folder(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    seen = set()
    app.keys("F2")

    def stepped():
        seen.add(panels(app)[4])
        return len(seen) >= 3
    wait_until(stepped, what="the slide show to step")
    app.keys("F2")
    edit = {n["name"]: n for n in walk(app.viewer()) if n["role"] == "menu item"}
    assert "checked" not in edit["Slide Show"]["states"]


def test_pen_draws_over_the_picture_and_clears(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    pen = app.one(app.viewer(), role="check box", name="Pen")
    app.click_node(pen)
    wait_until(lambda: "checked" in app.one(app.viewer(), name="Pen")["states"], what="pen on")
    view = app.one(app.viewer(), role="image", name="View")
    x, y, width, height = view["extents"]
    row = y + height // 2
    app.drag([(x + 20, row), (x + width // 2, row), (x + width - 20, row)])
    shot = app.screenshot()
    assert shot.getpixel((x + width // 2, row)) == (0, 0, 0)
    app.click_node(app.one(app.viewer(), name="Clear Pen Drawing"))
    wait_until(lambda: app.screenshot().getpixel((x + width // 2, row)) != (0, 0, 0),
               what="the drawing cleared")


def test_actual_size_window_follows_its_tick(start, folder):
    app = start(str(folder / "alpha.ico"))
    app.wait_window("Actual Size")
    app.activate_viewer()
    app.keys("ctrl+t")
    wait_until(lambda: not app.window("Actual Size"), what="the actual-size window closed")
    button = app.one(app.viewer(), role="check box", name="Actual Size")
    assert "checked" not in button["states"]
    app.keys("ctrl+t")
    window = wait_until(lambda: app.window("Actual Size"), what="the actual-size window")
    box = window["extents"]
    shot = app.screenshot()
    # The icon at its natural size: red left, blue right.
    colours = {shot.getpixel((box[0] + dx, box[1] + box[3] // 2)) for dx in range(box[2])}
    assert pictures.RED in colours and pictures.BLUE in colours


def test_favourite_added_shows_in_menu_and_organizer(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    app.keys("ctrl+f")  # the viewer's folder becomes a favourite
    wait_until(lambda: app.find(app.viewer(), role="menu item", name="Pictures"),
               what="the folder in the Favourit menu")
    wait_until(lambda: app.find(app.wait_window("Favourit Folders"), name=str(folder)),
               what="the folder in the organizer")
    assert app.quit() == 0
    assert app.settings()["Favourit"]["Fav0"] == str(folder)


def test_directory_dialog_adds_a_folder(start, folder):
    app = start(str(folder))

    def rows():
        return len(app.find(app.wait_window("Favourit Folders"), role="table cell"))
    before = rows()
    organizer = app.wait_window("Favourit Folders")
    app.click_node(app.one(organizer, role="push button", name="Add New Favourite"))
    dialog = wait_until(lambda: [w for w in app.windows() if w["role"] == "dialog"],
                        what="the directory dialog")[0]
    for role, name in (("combo box", "Drive"), ("list", "Folder"), ("combo box", "File pattern")):
        assert app.find(dialog, role=role, name=name), (role, name, outline(dialog))
    app.click_node(app.one(dialog, role="push button", name="OK"))
    wait_until(lambda: not [w for w in app.windows() if w["role"] == "dialog"],
               what="the dialog closed")
    wait_until(lambda: rows() > before, what="the chosen folder in the organizer")


def test_browser_hands_a_picture_to_the_viewer(start, folder, desktop):
    desktop.write_settings(ASIDE + "Dir0=%s\n" % folder)
    app = start(str(folder / "omega.wmf"))
    app.menu("View", "Multi Icon Browser")
    browser = wait_until(lambda: app.window("Multi Icon Browser"), what="the browser")
    slots = wait_until(lambda: [n for n in walk(app.wait_window("Multi Icon Browser"))
                                if n["role"] == "push button" and "beta" in n["name"].lower()],
                       what="a slot for beta.ico")
    assert browser
    app.click_node(slots[0])
    wait_until(lambda: panels(app)[0] == "Browser Icon [0]", what="the slot in the viewer")
    assert {pictures.GREEN, pictures.YELLOW} <= view_colours(app)


def test_options_are_stored_on_ok(start, folder):
    app = start(str(folder))
    app.menu("Options", "General Options ...")
    dialog = wait_until(lambda: app.window("General Options"), what="the options dialog")
    box = app.one(dialog, role="check box", name="Actual Size Window.")
    app.click_node(box)
    app.click_node(app.one(app.wait_window("General Options"), role="push button", name="OK"))
    wait_until(lambda: not app.window("General Options"), what="the dialog closed")
    expected = "0" if "checked" in box["states"] else "1"
    assert app.settings()["StartUp"]["Show Actual"] == expected


def test_about_box_reads_and_closes(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    app.keys("ctrl+F1")
    box = wait_until(lambda: app.window("About..."), what="the about box")
    names = [n["name"] for n in walk(box) if n["role"] == "label"]
    assert any(name.startswith("Total") and "Kb" in name for name in names), names
    app.activate("About...")
    app.keys("Return")
    wait_until(lambda: not app.window("About..."), what="the about box closed")


def test_exit_and_restart_bring_back_what_was_chosen(start, folder):
    app = start(str(folder))
    app.activate_viewer()
    click_file(app, "beta.ico")
    app.menu("View", "Zoom Size", "200%")
    wait_until(lambda: panels(app)[2] == "200%", what="200%")
    app.menu("File", "Exit")
    app.process.wait(timeout=20)
    app.close()
    stored = app.settings()["StartUp"]
    assert (stored["File"], stored["ZoomVal"], stored["Dir"]) == ("beta.ico", "2", str(folder))
    again = start()
    assert panels(again)[2] == "200%"
    assert {pictures.GREEN, pictures.YELLOW} <= view_colours(again)

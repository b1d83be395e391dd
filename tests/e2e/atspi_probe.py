#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the accessibility bus the way a screen reader does, for one test case.

pyatspi binds to one bus for the life of a process, and every case has its own bus, so each
case runs this as a child: one JSON request a line on stdin, one JSON answer a line on stdout.
"""
import json
import sys

import pyatspi

MAX_NODES = 4000


def _states(acc):
    return sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())


def _extents(acc):
    try:
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [box.x, box.y, box.width, box.height]
    except NotImplementedError:
        return None


def _value(acc):
    try:
        return acc.queryValue().currentValue
    except NotImplementedError:
        return None


def _text(acc):
    try:
        text = acc.queryText()
        return text.getText(0, min(text.characterCount, 2000))
    except NotImplementedError:
        return None


def _actions(acc):
    try:
        action = acc.queryAction()
        return [(action.getName(i), action.getKeyBinding(i)) for i in range(action.nActions)]
    except NotImplementedError:
        return []


def describe(acc, path, budget):
    budget[0] -= 1
    node = {
        "path": path,
        "role": acc.getRoleName(),
        "name": acc.name or "",
        "description": acc.description or "",
        "states": _states(acc),
        "extents": _extents(acc),
        "value": _value(acc),
        "text": _text(acc),
        "actions": _actions(acc),
        "children": [],
    }
    if budget[0] <= 0:
        return node
    # A list of thousands of files is read a screenful at a time by a screen reader too.
    count = min(acc.childCount, 200)
    for i in range(count):
        child = acc.getChildAtIndex(i)
        if child is not None:
            node["children"].append(describe(child, path + [i], budget))
    return node


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def resolve(app, path):
    acc = app
    for index in path:
        acc = acc.getChildAtIndex(index)
    return acc


def handle(request):
    app = application(request.get("app", "Pictavo"))
    if app is None:
        return {"error": "no application"}
    cmd = request["cmd"]
    if cmd == "tree":
        return {"tree": describe(resolve(app, request.get("path", [])), request.get("path", []),
                                 [MAX_NODES])}
    if cmd == "action":
        acc = resolve(app, request["path"])
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == request["name"]:
                return {"done": bool(action.doAction(i))}
        return {"error": "no action %s" % request["name"]}
    if cmd == "focus":
        return {"done": bool(resolve(app, request["path"]).queryComponent().grabFocus())}
    return {"error": "unknown command"}


def main():
    for line in sys.stdin:
        try:
            answer = handle(json.loads(line))
        except Exception as error:  # the case reports what went wrong; the probe goes on
            answer = {"error": "%s: %s" % (type(error).__name__, error)}
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()

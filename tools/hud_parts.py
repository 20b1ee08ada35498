"""Parts of the player's on-screen interface that the labs add to the sandbox's HUD: the touch button of the interact
action, the line that shows the look-at hint and the mission line. Imported by tools/make-lab/make-lab.py and
tools/make-ghostlab."""


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def use_button(input_id="input"):
    """A round USE button that sets the input manager's interact value while pressed."""
    return {"name": "UseButton", "components": [rect((1, 0), (-440, 260), (160, 160)),
        {"type": "Image", "shape": "Circle", "color": [1, 1, 1, 0.14]},
        {"type": "TouchButton", "onPress": [{"target": input_id, "component": "InputManager",
                                             "method": "SetInteractInputValue", "arg": True}]}],
     "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "USE", "fontSize": 40, "alignment": "MiddleCenter", "color": [0.85, 0.8, 0.7, 0.9]}]}]}


def hint(oid="hint"):
    """The look-at hint's line, transparent until the controller fades it in."""
    return {"name": "Hint", "id": oid, "components": [rect((0.5, 0), (0, 150), (1200, 70)),
        {"type": "Text", "text": "", "fontSize": 44, "alignment": "MiddleCenter", "color": [0.92, 0.88, 0.8, 0]}]}


def mission(text, oid="mission"):
    """The mission line that the double door's trigger fades in and out; hidden until then."""
    return {"name": "Mission", "id": oid, "active": False, "components": [rect((0.5, 1), (0, -140), (1400, 70)),
        {"type": "Text", "text": text, "fontSize": 48, "alignment": "MiddleCenter", "color": [0.9, 0.3, 0.25, 0]}]}

"""The shop: the head column of tabs, the four item lists, the detail panel with its preview stage,
the fish display, the buy popup and the catalogue's explanation pictures (picUIShop).

Screen columns, in design units: head x 0-410, lists 410-820, detail 820-2048; everything lies in
the band y 192-1344. The cat list holds two pages of four cats in `layerButton`: the layout starts
it at y = -1904 (first page); the second page lies 1904 lower and shows with `layerButton` at 0.
"""

from .. import layout
from .. import palette as pal
from .. import names
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonPictures, ButtonSpec, Picture, PlateSpec, TextSpec, labels, text_labels
from .. import cat_art
from .. import catalogue
from . import characters
from . import common
from . import equip

FOLDER = "data/pic/picUIShop/"
PAGE_OFFSET = 1904
COLUMN = PlateSpec(f"{FOLDER}ShopColumn.png", 390, 1152, fill=pal.PAPER, radius=40)
DETAIL_BOARD = PlateSpec(f"{FOLDER}ShopDetailBoard.png", 1188, 660, band=(pal.PINK, 110), radius=50)
COIN_BOARD = PlateSpec(f"{FOLDER}ShopCoinBoard.png", 720, 170, fill=pal.WHITE, radius=60)
POPUP_BOX = PlateSpec(f"{FOLDER}PopupShopBox.png", 1200, 760, band=(pal.PINK, 120), radius=56)
STAGE = Picture(f"{FOLDER}ShopStage.png", 440, 440)
TAB_MARK = Picture(f"{FOLDER}TabSelected.png", 360, 190)
ITEM_MARK = Picture(f"{FOLDER}ItemSelected.png", 390, 226)
ITEM_MARK_SHORT = Picture(f"{FOLDER}ItemSelectedShort.png", 390, 186)
EXPLAIN_SIZE = (640, 170)
ITEM_SIZE = (370, 206)
ITEM_SIZE_SHORT = (370, 166)  # the music list holds six

# ---------------------------------------------------------------------------------------------
# The catalogue (catalogue/catalogue.toml) as the generator sees it: per list, (button name, icon,
# Japanese and English names (names.py), price, explanation, its lines in Japanese: the English
# detail shows one text for all).

SOUND_ICONS = ["SeGreen", "SeBlue", "SePink"]


def _items(kind):
    data = catalogue.load()
    cats = [row["key"] for row in data["cat"]]
    rides = [row["key"] for row in data["ride"]]
    items = []
    for row in data["shop"]:
        if row["kind"] != kind:
            continue
        n = row["number"]
        if kind == "Chara":
            icon, (ja, en) = cats[n], names.CATS[cats[n]]
        elif kind == "Ride":
            icon, (ja, en) = rides[n], names.RIDES[rides[n]]
        elif kind == "Bgm":
            icon, ja, en = list(equip.DISKS)[n], names.TRACKS[n], names.TRACKS[n]
        else:
            icon, (ja, en) = SOUND_ICONS[n], names.SOUND_PACKS[n]
        lines = row.get("lines", {}).get(data["languages"][0])
        if kind == "Bgm" and not lines:
            lines = [f"きょく「{names.TRACKS[n]}」", "ランのあいだに流れる。"]
        items.append((row["button"], icon, ja, en, row["price"], row["explanation"], lines))
    return items


CATS = _items("Chara")
RIDES = _items("Ride")
BGMS = _items("Bgm")
SOUNDS = _items("Sound")

# List layouts: name, items, item size, y of the first item, step between items.
LISTS = {
    "UIShopItemChara": (CATS, ITEM_SIZE, 1200, 240),
    "UIShopItemRide": (RIDES, ITEM_SIZE, 1200, 240),
    "UIShopItemBgm": (BGMS, ITEM_SIZE_SHORT, 1240, 187),
    "UIShopItemSound": (SOUNDS, ITEM_SIZE, 1200, 240),
}
TAGS = {name: 7 + i for i, name in enumerate(c[0] for c in CATS)}
TAGS.update({name: 16 + i for i, name in enumerate(r[0] for r in RIDES)})
TAGS.update({name: 21 + i for i, name in enumerate(b[0] for b in BGMS)})
TAGS.update({name: 27 + i for i, name in enumerate(s[0] for s in SOUNDS)})


RIDE_ICONS = {"propeller": "propellerCap", "skate": "skateboard", "spider": "spiderBody", "robo": "roboBody"}


def _fitted(drawing, w, h, size):
    """`drawing` (w x h, y down) scaled into a box of `size` centred on (0, 0)."""
    scale = size / max(w, h)
    return (f'<defs>{"".join(drawing.defs)}</defs>'
            f'<g transform="scale({scale:.4f}) translate({svg._num(-w / 2)},{svg._num(-h / 2)})">'
            f'{"".join(drawing.parts)}</g>')


def item_icon_svg(kind, key, size):
    """The icon on a list button, centred on (0, 0) in a box of `size`."""
    if kind == "cat":
        return _fitted(cat_art.head_svg(cat_art.COATS[key]), *cat_art.HEAD, size)
    if kind == "ride":
        name = RIDE_ICONS[key]
        return _fitted(characters.ride_svg(name), *characters.RIDE_PICTURES[name], size)
    colour = equip.DISKS.get(key) or equip.SPEAKERS.get(key)
    r = size * 0.42
    if kind == "bgm":
        return (svg.circle(0, 0, r, "#2e2a36", width=5) + svg.circle(0, 0, r * 0.45, colour, width=4)
                + svg.circle(0, 0, r * 0.12, pal.WHITE, stroke=None))
    return (svg.rect(-r, -r, 2 * r, 2 * r, colour, rx=r * 0.35, width=5)
            + svg.polygon([(-r * 0.55, -r * 0.2), (-r * 0.2, -r * 0.2), (r * 0.2, -r * 0.55),
                           (r * 0.2, r * 0.55), (-r * 0.2, r * 0.2), (-r * 0.55, r * 0.2)], pal.WHITE, width=4))


def item_svg(w, h, kind, key, name, price, lang, state):
    """A list card: icon on the left, name and price on the right. Disabled is the card on show."""
    fill = {"normal": pal.WHITE, "pressed": "#ffe3ee", "disabled": "#fff0b0"}[state]
    doc = svg.Svg(w, h)
    m = pal.OUTLINE_WIDTH
    doc.add(svg.rect(m / 2, m / 2 + 8, w - m, h - m - 8, pal.OUTLINE, rx=32, stroke=None, opacity=0.25))
    sink = 6 if state == "pressed" else 0
    doc.add(svg.rect(m / 2, m / 2 + sink, w - m, h - m - 8, fill, rx=32))
    icon_size = min(h - 50, 120)
    doc.add(svg.group([item_icon_svg(kind, key, icon_size)],
                      transform=f"translate({svg._num(24 + icon_size / 2)},{svg._num((h - 8) / 2 + sink)})"))
    left = 36 + icon_size
    text_w = w - left - 16
    name_y = (h - 8) * 0.42 + sink
    try:
        doc.add(svg.text(left + text_w / 2, name_y, name, 38, lang, fill=pal.INK, outline=None,
                         max_width=text_w))
    except ValueError:  # a long name of two words takes two lines
        if " " not in name:
            raise
        # The two lines fit between the row's rim and its price, in rows of every height.
        first, second = name.split(" ", 1)
        top, bottom = m + 12 + sink, (h - 8) * 0.72 + sink - 26
        size = min(34, (bottom - top) / 2.1)
        for line, y in ((first, top + size * 0.9), (second, top + size * 1.95)):
            doc.add(svg.text(left + text_w / 2, y, line, size, lang, fill=pal.INK, outline=None,
                             max_width=text_w))
    price_text = ("無料" if lang == "ja" else "FREE") if price == 0 else f"{price:,}"
    fx = left + 8
    fy = (h - 8) * 0.72 + sink
    doc.add(svg.group(common.fish_svg(46, 36).parts,
                      transform=f"translate({svg._num(fx)},{svg._num(fy - 24)})"))
    doc.add(svg.text(fx + 54, fy + 10, price_text, 34, lang, fill=pal.BROWN, outline=None, anchor="start",
                     max_width=text_w - 60))
    return doc


def build_item(dest, w, h, kind, key, name, price, lang, state):
    render_png(item_svg(w, h, kind, key, name, price, lang, state), dest)


def item_files(button, size, lang):
    """Normal, pressed and disabled (on show) pictures of a list button."""
    folder = FOLDER if lang == "ja" else f"{FOLDER}en/"
    return tuple(Picture(f"{folder}{button}{suffix}.png", *size) for suffix in ("", "_on", "_off"))


def item_pictures(button, size, lang):
    return ButtonPictures(*item_files(button, size, lang))


def ring_svg(w, h, colour, radius):
    doc = svg.Svg(w, h)
    doc.add(svg.rect(8, 8, w - 16, h - 16, "none", rx=radius, stroke=pal.OUTLINE, width=16))
    doc.add(svg.rect(8, 8, w - 16, h - 16, "none", rx=radius, stroke=colour, width=8))
    return doc


def build_ring(dest, w, h, colour, radius):
    render_png(ring_svg(w, h, colour, radius), dest)


def build_stage(dest):
    w, h = STAGE.size
    doc = svg.Svg(w, h)
    doc.add(svg.circle(w / 2, h / 2, w / 2 - 8, "#ffe3ee", width=6))
    doc.add(svg.circle(w / 2, h / 2, w / 2 - 34, "none", stroke=pal.WHITE, width=6, opacity=0.8))
    doc.add(svg.ellipse(w / 2, h / 2 + 120, 150, 26, pal.OUTLINE, stroke=None, opacity=0.15))
    render_png(doc, dest)


def build_owned(dest, lang):
    w, h = OWNED.size
    doc = svg.Svg(w, h)
    doc.add(svg.rect(10, 10, w - 20, h - 20, pal.WHITE, rx=(h - 20) / 2, stroke=pal.GREEN, width=10))
    doc.add(svg.text(w / 2 + 30, h / 2 + 18, "もってる" if lang == "ja" else "OWNED", 54, lang, fill=pal.GREEN,
                     outline=None, max_width=w - 150))
    doc.add(svg.path(f"M 50 {h / 2} L 72 {h / 2 + 22} L 108 {h / 2 - 22}", "none", stroke=pal.GREEN, width=14))
    render_png(doc, dest)


OWNED = Picture(f"{FOLDER}imgBuyMark.png", 360, 120)


def owned_picture(lang):
    return Picture(f"{FOLDER}{'' if lang == 'ja' else 'en/'}imgBuyMark.png", *OWNED.size)


def explanation(name, lines):
    return TextSpec(FOLDER, name, *EXPLAIN_SIZE, text_labels(lines), size=46, align="start")


EXPLANATIONS = [explanation(item[5], item[6]) for items in (CATS, RIDES, BGMS, SOUNDS) for item in items]
# The English detail shows one text for every item.
EXPLAIN_DEFAULT = TextSpec(FOLDER, "expDetail", *EXPLAIN_SIZE,
                           text_labels(["アイテムをえらんでね。"], ["Every item has its powers;", "choose yours before a run."]),
                           size=36, align="start")

TABS = {
    "btnChara": ButtonSpec(FOLDER, "btnTabChara", 330, 170, "pink", labels("ねこ", "CATS"), label_size=56),
    "btnRide": ButtonSpec(FOLDER, "btnTabRide", 330, 170, "orange", labels("のりもの", "RIDES"), label_size=52),
    "btnBgm": ButtonSpec(FOLDER, "btnTabBgm", 330, 170, "purple", labels("おんがく", "MUSIC"), label_size=52),
    "btnSound": ButtonSpec(FOLDER, "btnTabSound", 330, 170, "green", labels("こうかおん", "SOUNDS"), label_size=46),
}
TAB_Y = {"btnChara": 1010, "btnRide": 800, "btnBgm": 590, "btnSound": 380}
TAB_TAGS = {"btnChara": 2, "btnRide": 3, "btnBgm": 4, "btnSound": 5}
BACK = ButtonSpec(FOLDER, "btnShopBack", 330, 130, "grey", labels("もどる", "BACK"), icon="back", label_size=46)
BUY = ButtonSpec(FOLDER, "btnItemBuy", 360, 130, "green", labels("かう", "BUY"), icon="shop", label_size=56)
PAGE_NEXT = ButtonSpec(FOLDER, "btnPageNext", 300, 110, "aqua", labels("つぎ", "NEXT"), icon="right", label_size=44)
PAGE_PREV = ButtonSpec(FOLDER, "btnPagePrev", 300, 110, "aqua", labels("まえ", "BACK"), icon="left", label_size=44)

TEXTS = {
    "title": TextSpec(FOLDER, "titleShop", 700, 130, text_labels("ショップ", "SHOP"), size=96, fill=pal.WHITE, outline=pal.OUTLINE),
    "detailTitle": TextSpec(FOLDER, "titleDetail", 600, 90, text_labels("アイテム", "ITEM"), size=60, fill=pal.WHITE, outline=pal.OUTLINE),
    "popupTitle": TextSpec(FOLDER, "titleBuy", 900, 100, text_labels("おかいもの", "SHOPPING"), size=64, fill=pal.WHITE, outline=pal.OUTLINE),
    "imgExpShopFish": TextSpec(FOLDER, "expShopFish", 1040, 330, text_labels(["さかなで かいますか？"], ["Buy this item", "with your fish?"]), size=64),
    "imgExpShopFishNG": TextSpec(FOLDER, "expShopFishNG", 1040, 330, text_labels(["さかなが たりません。", "ランで あつめよう！"], ["Not enough fish.", "Run and catch some more!"]), size=60),
}
POWER_CAPTIONS = [equip.TEXTS[f"textPower{i}"] for i in range(1, 5)]


# ---------------------------------------------------------------------------------------------
# Layouts

def _root(name, width=410):
    return lambda children: layout.panel(name, size=(width, 1536), children=children)


def build_head_layout(dest, lang):
    children = [layout.image("imgColumn", COLUMN.picture, (10, 192), anchor=(0, 0)),
                layout.button("btnPopView", BACK.pictures(lang), (205, 1250), tag=1)]
    for name, piece in TABS.items():
        children.append(layout.button(name, piece.pictures(lang), (205, TAB_Y[name]), tag=TAB_TAGS[name]))
    children.append(layout.image("imgSelected", TAB_MARK, (205, TAB_Y["btnChara"])))
    layout.write(dest, _root("layerShopHead")(children), layout_widgets("UIShopItemHead"))


def _items(items, kind, size, first_y, step, lang, offset=0):
    buttons = []
    for i, (button, key, ja, en, price, _, _) in enumerate(items):
        buttons.append(layout.button(button, item_pictures(button, size, lang),
                                     (205, first_y - step * i + offset), tag=TAGS[button]))
    return buttons


def build_list_layout(dest, name, lang):
    items, size, first_y, step = LISTS[name]
    kind = {"UIShopItemChara": "cat", "UIShopItemRide": "ride", "UIShopItemBgm": "bgm",
            "UIShopItemSound": "sound"}[name]
    mark = ITEM_MARK_SHORT if size == ITEM_SIZE_SHORT else ITEM_MARK
    column = layout.image("imgColumn", COLUMN.picture, (10, 192), anchor=(0, 0))
    if name == "UIShopItemChara":
        # Two pages inside layerButton; the marker moves with the page it marks.
        first = _items(items[:4], kind, size, first_y, step, lang, offset=PAGE_OFFSET)
        second = _items(items[4:], kind, size, first_y, step, lang)
        page_buttons = [layout.button("btnNext", PAGE_NEXT.pictures(lang), (205, 262 + PAGE_OFFSET), tag=33),
                        layout.button("btnPrev", PAGE_PREV.pictures(lang), (205, 262), tag=34)]
        marker = layout.image("imgSelected", mark, (205, first_y + PAGE_OFFSET))
        holder = layout.panel("layerButton", position=(0, -PAGE_OFFSET), size=(410, 1536 + PAGE_OFFSET),
                              children=[*first, *second, *page_buttons, marker])
        children = [column, holder]
    else:
        children = [column, *_items(items, kind, size, first_y, step, lang),
                    layout.image("imgSelected", mark, (205, first_y))]
    layout.write(dest, _root(f"layer{name[2:]}")(children), layout_widgets(name))


def build_detail_layout(dest, lang):
    rows = []
    for i in range(4):
        y = 210 - 68 * i
        rows.append(layout.image(f"imgPower0{i + 1}", POWER_CAPTIONS[i].picture(lang), (0, y), anchor=(0, 0)))
        rows.append(layout.image(f"imgUpDown0{i + 1}", equip.skill_label("labelUp", lang), (300, y - 4), anchor=(0, 0)))
    rows.append(layout.image("imgPowerNone", equip.TEXTS["textPowerNone"].picture(lang), (300, 210 - 68 * 3 // 2),
                             anchor=(0, 0), visible=False))
    children = [
        layout.image("imgTitle", TEXTS["title"].picture(lang), (614, 1230)),
        layout.image("imgDetailBoard", DETAIL_BOARD.picture, (20, 190), anchor=(0, 0)),
        layout.image("imgDetailTitle", TEXTS["detailTitle"].picture(lang), (614, 797)),
        layout.panel("layerChara", position=(50, 300), size=STAGE.size, children=[
            layout.image("imgStage", STAGE, (0, 0), anchor=(0, 0))]),
        layout.panel("layerPower", position=(540, 456), size=(640, 280), children=rows),
        layout.panel("layerExplain", position=(530, 300), size=EXPLAIN_SIZE, children=[
            layout.image("imgExplain", EXPLAIN_DEFAULT.picture(lang), (0, 0), anchor=(0, 0))]),
        layout.image("imgFish", common.FISH_ICON, (140, 255)),
        layout.digit_label("dlabCoin", ATLASES["NumberMedium"], (196, 255), anchor=(0, 0.5), text="0",
                           widest=common.WIDEST_PRICE),
        layout.button("btnItemBuy", BUY.pictures(lang), (980, 262)),
        layout.image("imgBuyMark", owned_picture(lang), (980, 262)),
    ]
    layout.write(dest, _root("layerShopDetail", 1228)(children), layout_widgets("UIShopDetail"))


def build_coin_layout(dest):
    root = layout.panel("layerShopCoin", size=(1228, 190), children=[
        layout.image("imgCoinBoard", COIN_BOARD.picture, (614, 95)),
        layout.image("imgFish", common.FISH_ICON, (330, 95)),
        # Nine digits end short of the board's rim and start clear of the fish.
        layout.digit_label("dlabCoin", ATLASES["NumberLarge"], (940, 95), anchor=(1, 0.5), text="0",
                           widest=common.WIDEST_COUNT),
    ])
    root["children"][-1]["scale"] = [0.95, 0.95]
    layout.write(dest, root, layout_widgets("UIShopCoin"))


def build_popup_layout(dest, lang):
    yes, no, ok = (common.BUTTON_YES.pictures(lang), common.BUTTON_NO.pictures(lang),
                   common.BUTTON_OK.pictures(lang))
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5),
                       size=(POPUP_BOX.width, POPUP_BOX.height), children=[
                           layout.image("imgPopupBox", POPUP_BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", TEXTS["popupTitle"].picture(lang), (600, 700)),
                           layout.image("imgExpShopFish", TEXTS["imgExpShopFish"].picture(lang), (600, 430)),
                           layout.image("imgExpShopFishNG", TEXTS["imgExpShopFishNG"].picture(lang), (600, 430)),
                           layout.button("btnPopupYes", yes, (330, 130)),
                           layout.button("btnPopupNo", no, (870, 130)),
                           layout.button("btnPopupOk", ok, (600, 130))])
    root = layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])
    layout.write(dest, root, layout_widgets("UIPopupShop"))


def register(registry):
    for plate in (COLUMN, DETAIL_BOARD, COIN_BOARD, POPUP_BOX):
        plate.register(registry)
    registry.add(STAGE.path, build_stage)
    registry.add(TAB_MARK.path, build_ring, *TAB_MARK.size, pal.YELLOW, 60)
    registry.add(ITEM_MARK.path, build_ring, *ITEM_MARK.size, pal.YELLOW, 40)
    registry.add(ITEM_MARK_SHORT.path, build_ring, *ITEM_MARK_SHORT.size, pal.YELLOW, 40)
    for lang in ("ja", "en"):
        registry.add(owned_picture(lang).path, build_owned, lang)
    for piece in (*EXPLANATIONS, EXPLAIN_DEFAULT, *TABS.values(), BACK, BUY, PAGE_NEXT, PAGE_PREV,
                 *TEXTS.values()):
        piece.register(registry)
    for name, (items, size, _, _) in LISTS.items():
        kind = {"UIShopItemChara": "cat", "UIShopItemRide": "ride", "UIShopItemBgm": "bgm",
                "UIShopItemSound": "sound"}[name]
        for button, key, ja, en, price, _, _ in items:
            for lang, label in (("ja", ja), ("en", en)):
                for picture, state in zip(item_files(button, size, lang), ("normal", "pressed", "disabled")):
                    registry.add(picture.path, build_item, *size, kind, key, label, price, lang, state)
    registry.add("data/pic/UIShopCoin.json", build_coin_layout)
    for lang, suffix in (("ja", ""), ("en", "_en")):
        registry.add(f"data/pic/UIShopItemHead{suffix}.json", build_head_layout, lang)
        for name in LISTS:
            registry.add(f"data/pic/{name}{suffix}.json", build_list_layout, name, lang)
        registry.add(f"data/pic/UIShopDetail{suffix}.json", build_detail_layout, lang)
        registry.add(f"data/pic/UIPopupShop{suffix}.json", build_popup_layout, lang)

"""The story screens' own pictures and layouts: the chapter menu in both languages (its chapter
cards drawn with the comic's kit), the page button that covers the comic and the tap hint. The
comic's pages are in story_comic.py."""

from .. import art
from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonPictures, ButtonSpec, Picture, PlateSpec, labels, language_folder
from . import common
from .trophies import TOTAL_DISTANCES
from .story_comic import (FOLDER, PAGE_H, PAGE_W, bandit, basket, cat, fish_pile, fort, head, meadow,
                          road, unique_id)

TAP_HINT = Picture(f"{FOLDER}tapNext.png", 420, 130)
# The page button's picture is a small transparent one scaled over the page, and the button is
# fully transparent: it takes every tap without costing a full-screen picture or a draw.
PAGE_BUTTON = Picture(f"{FOLDER}pageButton.png", 64, 36)
PAGE_BUTTON_SCALE = PAGE_W // 64
MENU_BG = Picture(f"{FOLDER}storyMenuBg.png", PAGE_W, PAGE_H)

# ---------------------------------------------------------------------------------------------
# The chapter menu, the page button and the tap hint.

CHAPTERS = (
    # (cover cat, label and title in Japanese and English)
    ("white", "第1話", "Chapter 1", "さかなが消えた！", "The Stolen Fish"),
    ("chatora", "第2話", "Chapter 2", "追いかけろ！", "The Chase"),
    ("aqua", "第3話", "Chapter 3", "どろぼうのアジト", "The Hideout"),
    ("white", "第4話", "Chapter 4", "おかえり、さかな", "The Fish Come Home"),
)
CARD = (440, 640)


def chapter_card(index, lang, state):
    w, h = CARD
    coat, ja, en, ja_title, en_title = CHAPTERS[index]
    doc = svg.Svg(w, h)
    sink = 10 if state == "pressed" else 0
    locked = state == "disabled"
    doc.add(svg.rect(6, 16, w - 12, h - 22, pal.OUTLINE, rx=36, stroke=None, opacity=0.3))
    doc.add(svg.rect(6, 6 + sink, w - 12, h - 22, pal.CREAM if not locked else pal.DISABLED_FILL, rx=36))
    cover = (30, 30 + sink, w - 60, 380)
    cid = unique_id() + "card"
    scene = [road(*cover) if index in (1, 3) else meadow(*cover, evening=index == 2)]
    cx = cover[0] + cover[2] / 2
    if index == 0:
        scene.append(basket(cx + 90, cover[1] + 350, 120) + cat(coat, cx - 60, cover[1] + 370, 240))
    elif index == 1:
        scene.append(cat(coat, cx - 80, cover[1] + 370, 220, rotate=10) + bandit(cx + 100, cover[1] + 360, 200, right=True))
    elif index == 2:
        scene.append(fort(cx + 60, cover[1] + 350, 260) + head(coat, cx - 110, cover[1] + 300, 130))
    else:
        scene.append(fish_pile(cx, cover[1] + 360, 260) + cat(coat, cx - 110, cover[1] + 375, 200)
                     + bandit(cx + 110, cover[1] + 372, 190))
    doc.add(f'<defs><clipPath id="{cid}"><rect x="{cover[0]}" y="{cover[1]}" width="{cover[2]}" height="{cover[3]}" rx="24"/></clipPath></defs>'
            f'<g clip-path="url(#{cid})">{"".join(scene)}</g>')
    doc.add(svg.rect(*cover, "none", rx=24, width=6))
    label = ja if lang == "ja" else en
    title = ja_title if lang == "ja" else en_title
    doc.add(svg.text(w / 2, 480 + sink, label, 60, lang, fill=pal.ORANGE if not locked else pal.DISABLED_TEXT,
                     outline=pal.OUTLINE, outline_width=8, max_width=w - 60))
    doc.add(svg.text(w / 2, 560 + sink, title, 40, lang, fill=pal.INK, outline=None, max_width=w - 50))
    if locked:
        doc.add(svg.rect(*cover, pal.OUTLINE, rx=24, stroke=None, opacity=0.45))
        lx, ly = cx, cover[1] + cover[3] / 2
        doc.add(svg.path(f"M {lx - 50} {ly - 10} V {ly - 50} A 50 50 0 0 1 {lx + 50} {ly - 50} V {ly - 10}", "none",
                         stroke=pal.WHITE, width=22))
        doc.add(svg.rect(lx - 80, ly - 20, 160, 130, pal.YELLOW, rx=18, width=6))
        doc.add(svg.circle(lx, ly + 35, 16, pal.OUTLINE, stroke=None))
        # What opens the chapter: the lifetime distance of its trophy.
        distance = TOTAL_DISTANCES[index]
        hint = f"合計{distance:,}mでひらく" if lang == "ja" else f"Opens at {distance:,}m"
        bottom = cover[1] + cover[3]
        doc.add(svg.rect(cover[0] + 12, bottom - 70, cover[2] - 24, 58, pal.OUTLINE, rx=29, stroke=None,
                         opacity=0.8))
        doc.add(svg.text(cx, bottom - 30, hint, 34, lang, fill=pal.YELLOW, outline=None,
                         max_width=cover[2] - 60))
    return doc


def card_picture(index, lang, state):
    suffix = {"normal": "", "pressed": "_on", "disabled": "_off"}[state]
    return Picture(f"{language_folder(FOLDER, lang)}btnStory{index + 1:02d}{suffix}.png", *CARD)


def build_card(dest, index, lang, state):
    render_png(chapter_card(index, lang, state), dest)


BACK_BUTTON = ButtonSpec(FOLDER, "btnBack", 300, 130, "grey", labels("もどる", "BACK"), icon="back",
                         label_size=44)


def menu_title(lang):
    return Picture(f"{language_folder(FOLDER, lang)}storyTitle.png", 900, 170)


def build_menu_title(dest, lang):
    w, h = 900, 170
    doc = svg.Svg(w, h)
    doc.add(svg.rect(10, 20, w - 20, h - 40, pal.PURPLE, rx=(h - 40) / 2, width=8))
    doc.add(svg.text(w / 2, h / 2 + 30, "ストーリー" if lang == "ja" else "STORY", 84, lang, fill=pal.WHITE,
                     outline=pal.OUTLINE, outline_width=10, max_width=w - 120))
    doc.add(common.paw(90, h / 2, 1.0, pal.WHITE, opacity=0.8))
    doc.add(common.paw(w - 90, h / 2, 1.0, pal.WHITE, opacity=0.8))
    render_png(doc, dest)


def meter_label(lang):
    return Picture(f"{language_folder(FOLDER, lang)}labelMeterTotal.png", 560, 110)


def build_meter_label(dest, lang):
    w, h = 560, 110
    doc = svg.Svg(w, h)
    doc.add(svg.text(w - 20, h * 0.68, "これまでに走った距離" if lang == "ja" else "Distance run so far", 46, lang,
                     fill=pal.INK, outline=None, anchor="end", max_width=w - 40))
    render_png(doc, dest)


METER_PLATE = PlateSpec(f"{FOLDER}meterPlate.png", 1500, 150, fill=pal.WHITE, radius=60)
METER_UNIT = Picture(f"{FOLDER}labelMeterUnit.png", 90, 100)


def build_meter_unit(dest):
    doc = svg.Svg(*METER_UNIT.size)
    doc.add(svg.text(45, 78, "m", 80, "en", fill=pal.WHITE, outline=pal.OUTLINE, outline_width=9))
    render_png(doc, dest)


def build_menu_bg(dest):
    w, h = MENU_BG.size
    doc = art.backdrop_svg(w, h, top="#c9b0f0", bottom="#fff4dc")
    for i in range(10):
        doc.add(common.paw(100 + i * 200, 1080 - (i % 2) * 40, 1.0, pal.WHITE, opacity=0.35))
    render_png(doc, dest)


def build_menu_layout(dest, lang):
    children = [layout.image("imgStoryBg", MENU_BG, (0, 0), anchor=(0, 0)),
                layout.image("imgStoryTitle", menu_title(lang), (1024, 1040)),
                layout.button("btnBack", BACK_BUTTON.pictures(lang), (190, 1040))]
    for i in range(4):
        pictures = ButtonPictures(card_picture(i, lang, "normal"), card_picture(i, lang, "pressed"),
                                             card_picture(i, lang, "disabled"))
        children.append(layout.button(f"btnStory{i + 1:02d}", pictures, (284 + i * 493, 560), tag=7 + i))
    children.append(layout.image("imgMeterPlate", METER_PLATE.picture, (1100, 130)))
    children.append(layout.image("imgMeterTotal", meter_label(lang), (1180, 130), anchor=(1, 0.5)))
    children.append(layout.digit_label("dlabMeter", ATLASES["NumberMedium"], (1700, 130), anchor=(1, 0.5)))
    children.append(layout.image("imgMeterUnit", METER_UNIT, (1705, 130), anchor=(0, 0.5)))
    root = layout.panel("layerStoryMain", size=(PAGE_W, PAGE_H), children=children)
    layout.write(dest, root, layout_widgets("UIStoryMain"))


def build_page_button_picture(dest):
    render_png(svg.Svg(*PAGE_BUTTON.size), dest)


def build_page_button_layout(dest):
    button = layout._widget("button", "btn", (0, 0), (0, 0), (), normal=PAGE_BUTTON.path,
                            scale=(PAGE_BUTTON_SCALE, PAGE_BUTTON_SCALE), opacity=0)
    root = layout.panel("layerStoryBtn", size=(PAGE_W, PAGE_H), children=[button])
    layout.write(dest, root, layout_widgets("UIStoryBtn"))


def build_tap_hint(dest):
    w, h = TAP_HINT.size
    doc = svg.Svg(w, h)
    doc.add(svg.rect(10, 10, w - 20, h - 30, pal.WHITE, rx=(h - 30) / 2, width=6, opacity=0.95))
    # Wordless, so both languages read it: a paw taps, and the pages move up.
    cy = (h - 20) / 2 + 5
    doc.add(common.paw(150, cy + 6, 0.95, pal.ORANGE))
    for dx, dy, ex, ey in ((-62, -6, -80, -14), (-50, -34, -64, -48), (62, -6, 80, -14), (50, -34, 64, -48)):
        doc.add(svg.line(150 + dx, cy + dy, 150 + ex, cy + ey, stroke=pal.ORANGE, width=6))
    for i in range(3):
        x = 250 + i * 52
        doc.add(svg.polygon([(x - 22, cy + 16), (x, cy - 14), (x + 22, cy + 16)], pal.ORANGE, width=4,
                            opacity=0.5 + 0.25 * i))
    render_png(doc, dest)


def register(registry):
    registry.add(TAP_HINT.path, build_tap_hint)
    registry.add(PAGE_BUTTON.path, build_page_button_picture)
    registry.add("data/pic/UIStoryBtn.json", build_page_button_layout)
    registry.add(MENU_BG.path, build_menu_bg, cost=3)
    registry.add(METER_UNIT.path, build_meter_unit)
    METER_PLATE.register(registry)
    for lang in ("ja", "en"):
        suffix = "" if lang == "ja" else "_en"
        registry.add(f"data/pic/UIStoryMain{suffix}.json", build_menu_layout, lang)
        registry.add(menu_title(lang).path, build_menu_title, lang)
        registry.add(meter_label(lang).path, build_meter_label, lang)
        for i in range(4):
            for state in ("normal", "pressed", "disabled"):
                registry.add(card_picture(i, lang, state).path, build_card, i, lang, state, cost=2)
    BACK_BUTTON.register(registry)

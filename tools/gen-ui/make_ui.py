#!/usr/bin/env python3
# Writes the interface templates assets/UI/<Panel>.json, one per panel, which the main scene
# includes under "UI_Canvas". Layout is on the 1080 x 1920 reference canvas: a node's position is
# its centre relative to its parent's centre, in canvas px, y up. Run it after a layout change:
#   python3 tools/gen-ui/make_ui.py   (and commit the JSON with it; the build needs no Python)
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'UI')

W, H = 1080, 1920

# Palette of the art (assets/art/README.md), as colours of the engine.
def hexc(h, a=1.0):
    h = h.lstrip('#')
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [a]


PLUM = hexc('#3B2B4F')
CREAM = hexc('#FFF6E5')
WHITE = [1, 1, 1, 1]
GOLD = hexc('#FFD447')

# ---- building blocks --------------------------------------------------------------------------------


def node(name, pos=(0, 0), size=None, comps=(), kids=(), active=None, scale=None):
    o = {'name': name}
    if active is not None:
        o['active'] = active
    if pos != (0, 0):
        o['position'] = list(pos)
    if scale is not None:
        o['scale'] = scale
    c = []
    if size is not None:
        c.append({'type': 'RectTransform', 'size': list(size)})
    c.extend(comps)
    if c:
        o['components'] = c
    if kids:
        o['children'] = list(kids)
    return o


def image(sprite=None, color=None, hit=False, **extra):
    c = {'type': 'Image'}
    if sprite:
        c['sprite'] = sprite
    if color is not None:
        c['color'] = color
    c['raycastTarget'] = hit
    c.update(extra)
    return c


def sliced(sprite, border, hit=False, color=None):
    return image(sprite, color, hit, imageType='Sliced', border=border)


def text(s, size, color=WHITE, align='MiddleCenter', bold=True):
    c = {'type': 'Text', 'text': s, 'fontSize': size, 'color': color, 'alignment': align, 'raycastTarget': False}
    if bold:
        c['fontStyle'] = 'Bold'
    return c


def label(name, s, size, pos=(0, 0), box=None, color=WHITE, align='MiddleCenter', bold=True):
    box = box or (max(120, int(len(s) * size * 0.75)), int(size * 1.5))
    return node(name, pos, box, [text(s, size, color, align, bold)])


def button(**extra):
    c = {'type': 'Button', 'transition': 'Scale', 'pressedScale': 0.92}
    c.update(extra)
    return c


def swap(face, lip, grey=None):
    """Pressed look of a chunky button: the sunk face, its content moved down by the lip. Only
    buttons that stay disabled for a while get the grey face; the others keep their look while a
    panel animation locks them for half a second."""
    c = {'type': 'Button', 'transition': 'SpriteSwap', 'pressedSprite': face + '_pressed',
         'pressedOffset': [0, -lip]}
    if grey:
        c['disabledSprite'] = grey
    else:
        c['disabledColor'] = WHITE
    return c


def wide_button(name, pos, size, colour, caption, icon=None, caption_size=64, kids=(), active=None, greyed=False):
    # Captions are white on the coloured faces and plum on the light grey one.
    """A wide chunky button: face sprite, optional icon at the left, caption."""
    inner = []
    if icon:
        sprite = icon if '/' in icon else f'Sprites/UI/icon_{icon}'
        inner.append(node('icon', (-size[0] / 2 + 90, 6), (96, 96), [image(sprite)]))
    if caption is not None:
        shift = 40 if icon else 0
        inner.append(label('Text', caption, caption_size, (shift, 6), (size[0] - 60 - 2 * shift, caption_size * 1.4),
                           PLUM if colour == 'grey' else WHITE))
    inner.extend(kids)
    face = f'Sprites/UI/btn_{colour}'
    return node(name, pos, size, [sliced(face, [60, 60, 60, 60], hit=True),
                                  swap(face, 12, 'Sprites/UI/btn_grey' if greyed else None)], inner, active=active)


def round_button(name, pos, colour, icon, d=150, caption=None, active=None, greyed=False):
    kids = [node('icon', (0, 5), (96, 96), [image(f'Sprites/UI/icon_{icon}')])]
    if caption:
        kids.append(label('caption', caption, 40, (0, -d / 2 - 34), (260, 56), PLUM))
    face = f'Sprites/UI/btn_round_{colour}'
    return node(name, pos, (d, d), [image(face, hit=True),
                                    swap(face, round(10 * d / 150), 'Sprites/UI/btn_round_grey' if greyed else None)],
                kids, active=active)


def counter(name, pos, icon, value='0', width=300):
    """A dark pill with an icon at the left and a number: the "Text" child."""
    return node(name, pos, (width, 90), [sliced('Sprites/UI/counter', [45, 45, 45, 45])], [
        node('icon', (-width / 2 + 40, 0), (84, 84), [image(icon)]),
        label('Text', value, 52, (30, 0), (width - 110, 80)),
    ])


def toggle_star(name, pos, size, on_sprite, off_sprite):
    """A display-only toggle: the off picture, the on picture as its mark."""
    return node(name, pos, size, [image(off_sprite), {'type': 'Toggle', 'isOn': False, 'interactable': False,
                                                     'transition': 'None', 'graphic': 'on'}],
                [node('on', (0, 0), size, [image(on_sprite)])])


def stamp_star(name, pos, size):
    """A level-complete star: the empty slot as "Background", the earned star as its "Checkmark"
    (the toggle's mark, which the stamp animation scales and fades)."""
    return node(name, pos, size, [{'type': 'Toggle', 'isOn': False, 'interactable': False, 'transition': 'None',
                                   'graphic': 'Background/Checkmark'}], [
        node('Background', (0, 0), size, [image('Sprites/UI/star_off')], [
            node('Checkmark', (0, 0), size, [image('Sprites/UI/star_on')]),
        ]),
    ])


def backdrop(title=None):
    """Full-screen dim veil that catches every press behind a pop-in panel."""
    return node('shade', (0, 0), (W, H), [image('Sprites/UI/shade', hit=True)])


def card(size, pos=(0, 0)):
    return node('card', pos, size, [sliced('Sprites/UI/panel', [80, 80, 80, 80], hit=True)])


def ribbon(caption, pos, width=760):
    return node('title', pos, (width, 170), [image('Sprites/UI/ribbon')], [
        label('Text', caption, 72, (0, 12), (width - 220, 100)),
    ])


def panel(name, kids, active=None):
    return node(name, (0, 0), (W, H), [], kids, active=active)


def full_image(name, sprite, hit=True):
    return node(name, (0, 0), (W, H), [image(sprite, hit=hit)])


def scroll_view(pos, size, content_size, items, content_comps=()):
    return node('Scroll View', pos, size, [
        image(color=[1, 1, 1, 0], hit=True),  # catches drags between the items
        {'type': 'ScrollRect', 'content': 'Viewport/Content', 'viewport': 'Viewport', 'horizontal': False,
         'vertical': True, 'movementType': 'Elastic'},
    ], [
        node('Viewport', (0, 0), size, [{'type': 'RectMask2D'}], [
            node('Content', (0, (size[1] - content_size[1]) / 2), content_size, list(content_comps), items),
        ]),
    ])


# ---- panels ------------------------------------------------------------------------------------------

TOP = H / 2 - 48  # below the status bar
BOTTOM = -H / 2 + 168  # above the banner band


def loading_panel():
    return panel('LoadingPanel', [
        full_image('bg', 'Sprites/UI/splash'),
        node('logo', (0, 520), (900, 420), [image('Sprites/UI/logo')]),
        node('loadingBg', (0, -560), (840, 110), [image('Sprites/UI/loading_bg')], [
            node('loadingImg', (0, 0), (800, 62), [image('Sprites/UI/loading_fill', imageType='Filled',
                                                         fillMethod='Horizontal', fillOrigin=0, fillAmount=0)]),
            label('caption', 'Loading...', 44, (0, 100), (400, 64), PLUM),
        ]),
    ])


def entrance_panel():
    return panel('EntrancePanel', [
        full_image('bg', 'Sprites/PlayInterfacePanel/bg1'),
        node('logo', (0, 420), (900, 420), [image('Sprites/UI/logo')]),
        counter('allStar', (-230, TOP - 70), 'Sprites/UI/star_on'),
        counter('gold', (230, TOP - 70), 'Sprites/UI/coin'),
        wide_button('startBtn', (0, -240), (600, 210), 'green', 'PLAY', 'play', 88),
        round_button('eSettingBtn', (-320, -520), 'blue', 'settings', 180, 'Settings'),
        round_button('eSkinBtn', (0, -520), 'purple', 'skins', 180, 'Skins'),
        round_button('eLevelBtn', (320, -520), 'orange', 'levels', 180, 'Levels'),
    ])


def switch(name, pos):
    """A sliding switch: the green track, the grey off mark over it and the knob (x -30 on, +30 off)."""
    return node(name, pos, (240, 150), [image(color=[1, 1, 1, 0], hit=True), button(transition='None')], [
        node('track', (0, 0), (160, 80), [image('Sprites/UI/switch_on')]),
        node('close', (0, 0), (160, 80), [image('Sprites/UI/switch_off')], active=False),
        node('toggle', (-30, 0), (72, 72), [image('Sprites/UI/switch_knob')]),
    ])


def setting_panel():
    cy = 40
    return panel('SettingPanel', [
        backdrop(),
        card((860, 640), (0, cy)),
        ribbon('Settings', (0, cy + 320)),
        round_button('closeBtn', (370, cy + 300), 'red', 'close', 150),
        node('content', (0, cy - 20), (760, 460), [], [
            node('soundIcon', (-300, 90), (110, 110), [image('Sprites/UI/icon_sound')]),
            label('soundLabel', 'Sound', 52, (-70, 90), (300, 80), PLUM, 'MiddleLeft'),
            switch('sound', (240, 90)),
            node('vibrateIcon', (-300, -110), (110, 110), [image('Sprites/UI/icon_vibrate')]),
            label('vibrateLabel', 'Vibration', 52, (-70, -110), (300, 80), PLUM, 'MiddleLeft'),
            switch('vibrate', (240, -110)),
        ]),
    ])


LEVELS = 30
COLS = 5
BTN = 168
GAP = 24


def level_button(n):
    return node(f'LevelBtn{n}', level_pos(n), (BTN, BTN),
                [image('Sprites/UI/level_btn', hit=True), swap('Sprites/UI/level_btn', 11)], [
        label('Text', str(n), 60, (0, 24), (BTN, 80)),
        node('starContent', (0, -36), (140, 40), [], [
            toggle_star(f'star{j + 1}', ((j - 1) * 44, 0), (40, 40), 'Sprites/UI/star_small_on',
                        'Sprites/UI/star_small_off') for j in range(3)
        ]),
        node('locking', (0, 0), (BTN, BTN), [image('Sprites/UI/level_btn_locked', hit=True)]),
    ])


def level_grid_size():
    rows = (LEVELS + COLS - 1) // COLS
    return (COLS * BTN + (COLS - 1) * GAP, rows * BTN + (rows - 1) * GAP)


def level_pos(n):
    w, h = level_grid_size()
    i = n - 1
    col, row = i % COLS, i // COLS
    return (-w / 2 + BTN / 2 + col * (BTN + GAP), h / 2 - BTN / 2 - row * (BTN + GAP))


def level_panel():
    cw, ch = level_grid_size()
    cy = -10
    return panel('LevelPanel', [
        backdrop(),
        card((1000, 1500), (0, cy)),
        ribbon('Levels', (0, cy + 750)),
        round_button('homeBtn', (420, cy + 730), 'red', 'home', 150),
        counter('allStar', (0, cy + 610), 'Sprites/UI/star_on'),
        scroll_view((0, cy - 30), (cw + 24, ch + 24), (cw, ch), [level_button(n) for n in range(1, LEVELS + 1)]),
    ])


SKINS = 6


def skin_toggle(n):
    col, row = (n - 1) % 3, (n - 1) // 3
    return node(f'skin{n}', ((col - 1) * 250, 125 - row * 250), (220, 220), [
        image('Sprites/UI/skin_slot', hit=True),
        {'type': 'Toggle', 'isOn': n == 1, 'group': 'UI_Canvas/SkinPanel/Scroll View/Viewport/Content',
         'graphic': 'on', 'transition': 'Scale', 'pressedScale': 0.94},
    ], [
        node('on', (0, 0), (220, 220), [image('Sprites/UI/skin_slot_on')]),
        node('icon', (0, 0), (160, 160), [image(f'Sprites/SkinPanel/{n}_1')]),
        node('locking', (0, 0), (220, 220), [image('Sprites/UI/skin_slot_locked', hit=True)]),
    ])


def skin_panel():
    cy = -10
    return panel('SkinPanel', [
        backdrop(),
        card((1000, 1500), (0, cy)),
        ribbon('Skins', (0, cy + 750)),
        round_button('homeBtn', (420, cy + 730), 'red', 'home', 150),
        counter('gold', (0, cy + 610), 'Sprites/UI/coin'),
        node('stage', (0, cy + 330), (760, 420), [sliced('Sprites/UI/panel_inset', [50, 50, 50, 50])]),
        node('showSkin', (0, cy + 330), (360, 360), [image('Sprites/SkinPanel/1_2')]),
        scroll_view((0, cy - 160), (760, 500), (740, 470), [skin_toggle(n) for n in range(1, SKINS + 1)],
                    [{'type': 'ToggleGroup', 'allowSwitchOff': False}]),
        wide_button('unlockBtn', (0, cy - 580), (520, 180), 'green', '1000', None, 64, [
            node('coin', (-150, 6), (90, 90), [image('Sprites/UI/coin')]),
        ]),
    ])


def play_panel():
    return panel('PlayInterfacePanel', [
        node('bg', (0, 0), (W, H), [
            {'type': 'Canvas', 'overrideSorting': True, 'sortingLayerName': 'Background', 'sortingOrder': 0},
            image('Sprites/PlayInterfacePanel/bg1'),
        ]),
        round_button('homeBtn', (-W / 2 + 110, TOP - 90), 'blue', 'home', 160),
        node('level', (0, TOP - 80), (360, 110), [sliced('Sprites/UI/counter', [45, 45, 45, 45])], [
            label('caption', 'LEVEL', 40, (-70, 0), (160, 60)),
            label('Text', '1', 64, (80, 0), (140, 90)),
        ]),
        node('sliceCountContent', (0, TOP - 200), (440, 90), [], [
            node(f'slice{i + 1}', ((i - 1.5) * 100, 0), (80, 80), [image('Sprites/UI/slice_icon')]) for i in range(4)
        ]),
        round_button('tipsBtn', (W / 2 - 110, TOP - 90), 'orange', 'tip', 160, greyed=True),
        round_button('resetBtn', (W / 2 - 110, TOP - 90), 'green', 'reset', 160, active=False),
        node('tipHandImg', (W / 2 - 130, TOP - 290), (180, 180), [image('Sprites/UI/hand')], active=False),
    ])


def toggles_row(name, pos, n, step, size, on, off):
    return node(name, pos, (step * n, size[1]), [], [
        toggle_star(f'{name}{i + 1}', ((i - (n - 1) / 2) * step, 0), size, on, off) for i in range(n)
    ])


def succeed_panel():
    cy = -10
    return panel('SucceedPanel', [
        full_image('bg', 'Sprites/PlayInterfacePanel/bg1'),
        backdrop(),
        card((1000, 1500), (0, cy)),
        ribbon('Level complete', (0, cy + 750), 860),
        round_button('homeBtn', (420, cy + 730), 'red', 'home', 150),
        counter('allStar', (-230, cy + 600), 'Sprites/UI/star_on'),
        counter('gold', (230, cy + 600), 'Sprites/UI/coin'),
        node('level', (0, cy + 480), (400, 100), [], [
            label('caption', 'LEVEL', 48, (-60, 0), (200, 80), PLUM),
            label('Text', '1', 72, (90, 0), (160, 100), PLUM),
        ]),
        node('starContent', (0, cy + 320), (600, 200), [], [
            stamp_star(f'star{i + 1}', ((i - 1) * 190, 30 if i == 1 else 0), (160, 160)) for i in range(3)
        ]),
        node('rewardProgessContent', (0, cy + 150), (600, 90), [], [
            toggle_star(f'step{i + 1}', ((i - 2) * 110, 0), (72, 72), 'Sprites/UI/dot_on', 'Sprites/UI/dot_off')
            for i in range(5)
        ]),
        toggles_row('keyContent', (0, cy + 40), 3, 120, (96, 96), 'Sprites/UI/key_on', 'Sprites/UI/key_off'),
        node('keyIcon', (0, cy + 40), (96, 96), [image('Sprites/UI/key_on')], active=False),
        # The skin art's own size (the controller applies it): the percentage sits under it.
        node('skinBg', (0, cy - 230), (360, 360), [image('Sprites/SkinPanel/1_3')], [
            node('skinProgress', (0, 0), (360, 360), [image('Sprites/SkinPanel/1_2', imageType='Filled',
                                                           fillMethod='Vertical', fillOrigin=0, fillAmount=0)]),
            label('Text', '0%', 52, (0, -214), (240, 66), PLUM),
        ]),
        wide_button('nextLevelBtn', (0, cy - 630), (560, 190), 'green', 'NEXT', 'next', 76),
        wide_button('lotteryBtn', (0, cy - 630), (560, 190), 'orange', 'OPEN', 'chest', 76, active=False),
    ], active=False)


COINS_PER_CHEST = 8


def lottery_box(i):
    col, row = i % 3, i // 3
    return node(f'box{i + 1}', ((col - 1) * 240, 214 - row * 214), (200, 190), [
        image(hit=True, color=[1, 1, 1, 0]), button(),
    ], [
        node('box', (0, 0), (200, 190), [image('Sprites/UI/chest_closed')]),
        # The coins of the burst, one per ring slot; the controller places and flies them.
        node('goldContent', (0, 0), (200, 190), [], [
            node(f'coin{k + 1}', (0, 0), (56, 56), [image('Sprites/UI/coin_small')], active=False)
            for k in range(COINS_PER_CHEST)
        ]),
        node('result', (0, 0), (220, 210), [], [
            node('skin', (0, 0), (160, 160), [image('Sprites/SkinPanel/1_1')]),
            node('gold', (0, 0), (200, 170), [image('Sprites/UI/gold_pile')], [
                label('Text', '0', 44, (0, -70), (200, 56)),
            ]),
        ], active=False),
    ])


def lottery_panel():
    cy = -10
    return panel('LotteryPanel', [
        full_image('bg', 'Sprites/PlayInterfacePanel/bg3'),
        backdrop(),
        card((1000, 1520), (0, cy)),
        ribbon('Lucky chests', (0, cy + 760), 800),
        counter('gold', (0, cy + 620), 'Sprites/UI/coin'),
        node('bestReward', (0, cy + 465), (240, 240), [], [
            node('rays', (0, 0), (380, 380), [image('Sprites/UI/rays')]),
            node('gold', (0, 0), (200, 170), [image('Sprites/UI/gold_pile')]),
            node('skin', (0, 0), (220, 220), [image('Sprites/SkinPanel/1_2')], active=False),
        ]),
        toggles_row('keyContent', (0, cy + 310), 3, 120, (96, 96), 'Sprites/UI/key_on', 'Sprites/UI/key_off'),
        node('boxContent', (0, cy - 70), (720, 620), [], [lottery_box(i) for i in range(9)]),
        wide_button('getMoreThreeBtn', (0, cy - 480), (560, 150), 'green', '+3', 'Sprites/UI/key_on', 64, greyed=True, active=False),
        wide_button('noThanksBtn', (0, cy - 660), (420, 150), 'grey', 'No thanks', None, 48, active=False),
    ], active=False)


def reward_box_panel():
    return panel('RewardBoxPanel', [
        full_image('bg', 'Sprites/PlayInterfacePanel/bg1'),
        backdrop(),
        card((900, 1140), (0, 0)),
        ribbon('New skin!', (0, 570), 760),
        node('rays', (0, 200), (620, 620), [image('Sprites/UI/rays')]),
        # The controller shows the offered skin's picture here at its own size.
        node('box', (0, 200), (360, 360), [image('Sprites/SkinPanel/1_2')]),
        # Hidden by either button and shown by nothing, so it holds nothing the offer needs.
        node('reward', (0, 200), (360, 360), [], [], active=False),
        wide_button('getRewardBtn', (0, -240), (560, 180), 'green', 'TAKE', 'check', 68, greyed=True),
        wide_button('noThanksBtn', (0, -430), (420, 150), 'grey', 'No thanks', None, 48, active=False),
    ], active=False)


PANELS = [loading_panel, entrance_panel, setting_panel, level_panel, skin_panel, play_panel, succeed_panel,
          lottery_panel, reward_box_panel]


# ---- output -----------------------------------------------------------------------------------------

def dump(v, ind=0):
    """JSON with small objects and arrays kept on one line."""
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + 2 * ind <= 120 or not isinstance(v, (dict, list)):
        return one
    pad = '  ' * (ind + 1)
    if isinstance(v, list):
        return '[\n' + ',\n'.join(pad + dump(x, ind + 1) for x in v) + '\n' + '  ' * ind + ']'
    return '{\n' + ',\n'.join(pad + json.dumps(k) + ': ' + dump(x, ind + 1) for k, x in v.items()) + '\n' + '  ' * ind + '}'


def main():
    os.makedirs(OUT, exist_ok=True)
    for make in PANELS:
        p = make()
        path = os.path.join(OUT, p['name'] + '.json')
        body = dump(p) + '\n'
        old = open(path).read() if os.path.exists(path) else None
        if old != body:
            with open(path, 'w') as f:
                f.write(body)
            print('wrote', os.path.relpath(path, ROOT))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the taxi's extra art (lit body, glow, crash circle, pop-ups, coin) under assets/art/taxi/
and the passengers (standing look, four walking frames, HUD face) under assets/art/people/."""
import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
ART = ROOT / "assets" / "art"
INK = "#2B2D42"

def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)

# ---------------------------------------------------------------- taxi extras

def taxi_art():
    base = (ART / "taxi.svg").read_text()
    # Lit body: brake lights on, brighter head lights with a halo.
    lit = base.replace("<!-- Top-down taxi, nose up. 1.1 x 2.2 world units. -->",
                       "<!-- Top-down taxi with its lights on (braking or standing). -->")
    lit = lit.replace('fill="#FF5A5F"', 'fill="#FF2E3C"')
    lit = lit.replace('fill="#FFF7D1"', 'fill="#FFFFFF"')
    lit = lit.replace("</svg>",
        '  <rect x="14" y="199" width="26" height="16" rx="8" fill="#FF5A5F" opacity="0.45"/>\n'
        '  <rect x="70" y="199" width="26" height="16" rx="8" fill="#FF5A5F" opacity="0.45"/>\n</svg>')
    write(ART / "taxi" / "taxi_lit.svg", lit)
    write(ART / "taxi" / "taxi_glow.svg", """<svg xmlns="http://www.w3.org/2000/svg" width="170" height="120" viewBox="0 0 170 120">
  <!-- Red glow of the brake lights on the road behind the taxi. -->
  <defs>
    <radialGradient id="g" cx="0.5" cy="0.3" r="0.6">
      <stop offset="0" stop-color="#FF5A5F" stop-opacity="0.7"/>
      <stop offset="1" stop-color="#FF5A5F" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <ellipse cx="85" cy="50" rx="85" ry="60" fill="url(#g)"/>
</svg>
""")
    write(ART / "taxi" / "crash_circle.svg", """<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300" viewBox="0 0 300 300">
  <!-- Crash burst: a white ring with a red star inside. -->
  <circle cx="150" cy="150" r="138" fill="none" stroke="#FFFFFF" stroke-width="14"/>
  <path d="M150 40 L175 110 L250 95 L195 150 L250 205 L175 190 L150 260 L125 190 L50 205 L105 150 L50 95 L125 110 Z"
        fill="#FF5A5F" stroke="#2B2D42" stroke-width="6" stroke-linejoin="round"/>
  <circle cx="150" cy="150" r="30" fill="#FFD34D" stroke="#2B2D42" stroke-width="5"/>
</svg>
""")
    def bubble(width, fill, lip):
        h = 110
        return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{h + 20}" viewBox="0 0 {width} {h + 20}">
  <!-- Speech bubble for a passenger's words. -->
  <rect x="8" y="14" width="{width - 16}" height="{h - 16}" rx="40" fill="#000000" opacity="0.25"/>
  <rect x="6" y="6" width="{width - 12}" height="{h - 16}" rx="40" fill="{fill}" stroke="{INK}" stroke-width="5"/>
  <path d="M{width / 2 - 16} {h - 12} L{width / 2} {h + 14} L{width / 2 + 16} {h - 12} Z" fill="{fill}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>
  <rect x="{width / 2 - 13}" y="{h - 16}" width="26" height="8" fill="{fill}"/>
  <rect x="26" y="16" width="{width - 52}" height="12" rx="6" fill="#FFFFFF" opacity="0.28"/>
  <rect x="6" y="{h - 24}" width="{width - 12}" height="6" rx="3" fill="{lip}" opacity="0.5"/>
</svg>
"""
    write(ART / "taxi" / "popup_short.svg", bubble(260, "#34D17F", "#1F9E5F"))
    write(ART / "taxi" / "popup_short_destination.svg", bubble(260, "#4DA3FF", "#2C6FC2"))
    write(ART / "taxi" / "popup_long.svg", bubble(460, "#4DA3FF", "#2C6FC2"))
    write(ART / "taxi" / "coin.svg", f"""<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
  <!-- A coin for the money burst. -->
  <circle cx="20" cy="20" r="17" fill="#FFD34D" stroke="{INK}" stroke-width="3"/>
  <circle cx="20" cy="20" r="11" fill="none" stroke="#F2A516" stroke-width="3"/>
  <path d="M20 12 V28 M16 16 H23 Q25 16 25 18 Q25 20 20 20 Q15 20 15 22 Q15 24 17 24 H24" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>
</svg>
""")

# ---------------------------------------------------------------- passengers

PEOPLE = [
    # name, skin, hair, hair style, shirt, trousers
    ("anna", "#F6D3B3", "#3B2A20", "bun", "#FF6B6B", "#2E3A59"),
    ("ben", "#8D5A3B", "#1E1A18", "short", "#4DA3FF", "#3B3F4E"),
    ("chen", "#F1C99B", "#151515", "bob", "#3DD6A3", "#5C6178"),
    ("dara", "#5B3A29", "#0F0C0B", "curly", "#FF9F43", "#2E3A59"),
    ("elif", "#E8B58F", "#7A3E1D", "long", "#9B7BFF", "#3B3F4E"),
    ("femi", "#6E4430", "#111111", "bald", "#FFD34D", "#2B2D42"),
    ("greta", "#FBE0C8", "#E8C15A", "ponytail", "#34D17F", "#4A4E69"),
    ("hugo", "#C98E66", "#5A3A22", "cap", "#F25F8B", "#3B3F4E"),
]

def darker(hex_colour, f=0.78):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))

def top_hair(style, hair):
    """Hair seen from above on a head centred at (30, 33), radius 11, facing up."""
    if style == "bald":
        return f'<circle cx="30" cy="33" r="11" fill="none" stroke="{darker(hair)}" stroke-width="0"/>'
    if style == "cap":
        return (f'<circle cx="30" cy="34" r="11.5" fill="{hair}" stroke="{INK}" stroke-width="2.5"/>'
                f'<path d="M21 27 Q30 16 39 27 Z" fill="#2B2D42"/>'
                f'<circle cx="30" cy="34" r="3" fill="#FFFFFF" opacity="0.6"/>')
    parts = [f'<circle cx="30" cy="34" r="11.5" fill="{hair}" stroke="{INK}" stroke-width="2.5"/>']
    if style == "bun":
        parts.append(f'<circle cx="30" cy="44" r="5" fill="{hair}" stroke="{INK}" stroke-width="2.5"/>')
    elif style == "ponytail":
        parts.append(f'<path d="M27 43 Q30 54 33 43 Z" fill="{hair}" stroke="{INK}" stroke-width="2.5"/>')
    elif style == "long":
        parts.append(f'<path d="M19 34 Q18 48 30 48 Q42 48 41 34 Z" fill="{hair}" stroke="{INK}" stroke-width="2.5"/>')
        parts.append(f'<circle cx="30" cy="33" r="10" fill="{hair}"/>')
    elif style == "curly":
        for k in range(8):
            a = k * math.pi / 4
            parts.append(f'<circle cx="{30 + 9 * math.cos(a):.1f}" cy="{34 + 9 * math.sin(a):.1f}" r="4.5" fill="{hair}" stroke="{INK}" stroke-width="1.5"/>')
        parts.append(f'<circle cx="30" cy="34" r="9" fill="{hair}"/>')
    elif style == "bob":
        parts.append(f'<path d="M19 30 Q30 22 41 30" fill="none" stroke="{darker(hair, 1.6)}" stroke-width="2" opacity="0.5"/>')
    # the face shows a little at the front
    parts.append(f'<path d="M23 26 Q30 21 37 26 Q30 29 23 26 Z" fill="none"/>')
    return "".join(parts)

def top_view(person, step):
    """step None: standing; 0 to 3: walking frames (legs and arms swing)."""
    name, skin, hair, style, shirt, trousers = person
    swing = 0 if step is None else [1, 0, -1, 0][step]
    leg = 7 * swing
    arm = 5 * swing
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" viewBox="0 0 60 60">
  <!-- {name.title()} from above, facing up{'' if step is None else f', walking frame {step + 1}'}. -->
  <ellipse cx="31" cy="32" rx="18" ry="12" fill="#000000" opacity="0.25"/>
  <rect x="21" y="{24 - leg}" width="7" height="14" rx="3.5" fill="{trousers}" stroke="{INK}" stroke-width="2.5"/>
  <rect x="32" y="{24 + leg}" width="7" height="14" rx="3.5" fill="{trousers}" stroke="{INK}" stroke-width="2.5"/>
  <rect x="21" y="{21 - leg}" width="7" height="5" rx="2.5" fill="{INK}"/>
  <rect x="32" y="{21 + leg}" width="7" height="5" rx="2.5" fill="{INK}"/>
  <circle cx="11" cy="{32 + arm}" r="3.6" fill="{skin}" stroke="{INK}" stroke-width="2"/>
  <circle cx="49" cy="{32 - arm}" r="3.6" fill="{skin}" stroke="{INK}" stroke-width="2"/>
  <rect x="8" y="26" width="44" height="16" rx="8" fill="{shirt}" stroke="{INK}" stroke-width="3"/>
  <rect x="14" y="28" width="32" height="4" rx="2" fill="#FFFFFF" opacity="0.28"/>
  <circle cx="30" cy="30" r="9.5" fill="{skin}" stroke="{INK}" stroke-width="2.5"/>
  {top_hair(style, hair)}
</svg>
"""

def face(person):
    name, skin, hair, style, shirt, trousers = person
    back = ""
    front = ""
    if style == "long":
        back = f'<path d="M58 120 Q52 210 78 226 L178 226 Q204 210 198 120 Z" fill="{hair}" stroke="{INK}" stroke-width="6"/>'
    if style == "bun":
        back = f'<circle cx="128" cy="48" r="28" fill="{hair}" stroke="{INK}" stroke-width="6"/>'
    if style == "ponytail":
        back = f'<path d="M190 110 Q236 150 214 214 Q200 160 178 140 Z" fill="{hair}" stroke="{INK}" stroke-width="6"/>'
    if style == "curly":
        for k in range(11):
            a = math.pi + k * math.pi / 10
            back += f'<circle cx="{128 + 70 * math.cos(a):.1f}" cy="{118 + 62 * math.sin(a):.1f}" r="24" fill="{hair}" stroke="{INK}" stroke-width="5"/>'
    if style in ("short", "bob", "long", "ponytail", "bun"):
        tops = {
            "short": "M66 116 Q64 54 128 52 Q192 54 190 116 Q170 84 128 86 Q86 84 66 116 Z",
            "bob": "M58 150 Q52 54 128 50 Q204 54 198 150 L184 150 Q184 96 128 92 Q72 96 72 150 Z",
            "long": "M62 124 Q60 54 128 52 Q196 54 194 124 Q164 82 128 84 Q92 82 62 124 Z",
            "ponytail": "M64 118 Q62 54 128 52 Q194 54 192 118 Q160 80 128 82 Q96 80 64 118 Z",
            "bun": "M64 118 Q62 56 128 54 Q194 56 192 118 Q160 82 128 84 Q96 82 64 118 Z",
        }
        front = f'<path d="{tops[style]}" fill="{hair}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
    if style == "curly":
        front = "".join(f'<circle cx="{128 + 52 * math.cos(math.pi + k * math.pi / 6):.1f}" cy="{108 + 44 * math.sin(math.pi + k * math.pi / 6):.1f}" r="18" fill="{hair}"/>' for k in range(7))
    if style == "cap":
        front = (f'<path d="M66 112 Q66 50 128 48 Q190 50 190 112 Z" fill="{hair}" stroke="{INK}" stroke-width="6"/>'
                 f'<path d="M60 112 Q128 96 214 116 Q200 128 128 122 Q80 122 60 112 Z" fill="{darker(hair)}" stroke="{INK}" stroke-width="6"/>')
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <!-- {name.title()}'s face for the call pop-up. -->
  <circle cx="128" cy="128" r="124" fill="#E8E4D8"/>
  {back}
  <path d="M40 256 Q44 196 128 192 Q212 196 216 256 Z" fill="{shirt}" stroke="{INK}" stroke-width="6"/>
  <rect x="112" y="170" width="32" height="30" rx="10" fill="{darker(skin, 0.9)}" stroke="{INK}" stroke-width="5"/>
  <ellipse cx="128" cy="130" rx="62" ry="68" fill="{skin}" stroke="{INK}" stroke-width="6"/>
  <ellipse cx="64" cy="136" rx="10" ry="14" fill="{skin}" stroke="{INK}" stroke-width="5"/>
  <ellipse cx="192" cy="136" rx="10" ry="14" fill="{skin}" stroke="{INK}" stroke-width="5"/>
  {front}
  <ellipse cx="104" cy="132" rx="8" ry="10" fill="{INK}"/>
  <ellipse cx="152" cy="132" rx="8" ry="10" fill="{INK}"/>
  <circle cx="107" cy="128" r="3" fill="#FFFFFF"/>
  <circle cx="155" cy="128" r="3" fill="#FFFFFF"/>
  <ellipse cx="88" cy="158" rx="10" ry="6" fill="#FF6B6B" opacity="0.35"/>
  <ellipse cx="168" cy="158" rx="10" ry="6" fill="#FF6B6B" opacity="0.35"/>
  <path d="M106 164 Q128 184 150 164" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
</svg>
"""

def people_art():
    for person in PEOPLE:
        name = person[0]
        write(ART / "people" / f"{name}_stand.svg", top_view(person, None))
        for step in range(4):
            write(ART / "people" / f"{name}_walk{step + 1}.svg", top_view(person, step))
        write(ART / "people" / f"{name}_face.svg", face(person))

if __name__ == "__main__":
    taxi_art()
    people_art()
    print("wrote", len(list((ART / "people").glob("*.svg"))), "people files and the taxi extras")

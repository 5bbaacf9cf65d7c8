#!/usr/bin/python3
"""Writes the seed fonts of the system-font fuzz target: two small TrueType faces of our
own (a regular and a bold "Crumb Test Sans" with a space, A and B), drawn here with
Debian's python3-fonttools. Run by hand: tools/make_font_seeds.py tests/platform/gdifont/corpus
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
import sys
def glyph(draw):
    pen = TTGlyphPen(None); draw(pen); return pen.glyph()
def box(p, x0,y0,x1,y1):
    p.moveTo((x0,y0)); p.lineTo((x0,y1)); p.lineTo((x1,y1)); p.lineTo((x1,y0)); p.closePath()
def notdef(p): box(p,50,0,450,700)
def A(p):
    p.moveTo((0,0)); p.lineTo((250,700)); p.lineTo((500,0)); p.closePath()
    box(p,150,200,350,260)
def B(p):
    box(p,60,0,120,700); p.moveTo((120,700)); p.qCurveTo((480,700),(480,360),(120,360)); p.closePath()
    p.moveTo((120,360)); p.qCurveTo((500,360),(500,0),(120,0)); p.closePath()
def space(p): pass
def make(path, style, weight, b=B):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef","space","A","B"])
    fb.setupCharacterMap({32:"space", 65:"A", 66:"B"})
    fb.setupGlyf({".notdef":glyph(notdef),"space":glyph(space),"A":glyph(A),"B":glyph(b)})
    fb.setupHorizontalMetrics({".notdef":(500,50),"space":(250,0),"A":(520,0),"B":(520,60)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName":"Crumb Test Sans","styleName":style})
    fb.setupOS2(usWeightClass=weight, sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    # Fixed times, so that every run writes the same bytes.
    fb.font["head"].created = fb.font["head"].modified = 0
    fb.font.recalcTimestamp = False
    fb.save(path)
d=sys.argv[1]
make(d+"/crumb_sans_regular.ttf","Regular",400)
make(d+"/crumb_sans_bold.ttf","Bold",700)

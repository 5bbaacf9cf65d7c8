"""The demo's dialogs: "Data/Resources/Dialogs/Common.xml", the dialog file every
screen loads first, with one modal dialog (a label, an OK button with a click sound,
the controls' panel drawn as a box with its header, Escape to close, a "Show" event),
the front end's exit question, which the window's close asks on every screen, the
game's notice (a title, a message and OK: a save that failed is told in it), the word
about a damaged save put aside, told on whichever screen comes first, the game
fader's darkening sheet. The look every dialog of the demo shares (panel(), header(), TEXT_COLORS) is in draw.py.

Everything is fixed text, so every run writes the same bytes.
make_demo_data.py calls make().
"""
from demo import draw as _draw
from demo.draw import LABEL_COLORS, dialog_button, header


# The game fader's sheet: a full-screen rectangle, clear at rest, that the fader darkens
# (colour 0, alpha up to 100) while a screen goes. It takes no mouse: what lies under
# it stays as it was until the next screen comes.
# The dialog itself draws nothing: no panel and no sparkles round its edges.
GAME_FADER = """  <GameFader Modal="false" wantsFocus="false" NoParticle="true" layer="dialog" rect="0 0 1024 768">
    <GuiRect name="fade_rect" offset="0 0"><Width>1024</Width><Height>768</Height>
      <AllowMouse>false</AllowMouse><Colors><Bkg>0x00000000</Bkg></Colors></GuiRect>
    <Panel draw="false"/>
  </GameFader>
"""

COMMON = """<?xml version="1.0"?>
<!-- The dialogs of every screen. Made by tools/demo/dialogs.py. -->
<Dialogs>
  <DemoDialog Modal="true" wantsFocus="true" layer="dialog" rect="312 259 400 250">
    <Label name="message" offset="40 50">
      <Width>320</Width><Height>90</Height>
      <Text>The ovens are warm. Shall we bake?</Text>
      <Colors><Bkg>0x01000000</Bkg><Text>0xFF5A3210</Text></Colors>
    </Label>
    <Label name="greeting" offset="40 14">
      <Width>320</Width><Height>28</Height>
      <Text>Good morning</Text>
      <Colors><Bkg>0x01000000</Bkg><Text>0xFF8A3A10</Text></Colors>
    </Label>
    <Button name="ok" offset="120 170"><Text>OK</Text><DownTime>0</DownTime>
      <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
      <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
      <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>
      <Cmd><ButtonDepress>hide_dlg(DemoDialog)</ButtonDepress></Cmd>
      <Snd><ButtonPress>SOUND_BUTTONPRESS</ButtonPress></Snd>
    </Button>
    <Commands><Show><Cmd>echo(DemoDialog shown)</Cmd></Show></Commands>
    <Panel>
      <ComponentImage>IMAGE_CTRL_PANEL</ComponentImage>
      <RenderMode>BOX</RenderMode>
      <Header>Good morning</Header>
      <Colors><Header>0xFF8A3A10</Header></Colors>
    </Panel>
    <Keyboard>
      <Key><KeyCode>27</KeyCode><Cmd>hide_dlg(DemoDialog)</Cmd></Key>
    </Keyboard>
  </DemoDialog>
</Dialogs>
"""


def notice_dialog():
    """The game's notice, shown on any screen over whatever is up: the game writes its
    title into "header" and its text into "message". OK and Escape close it."""
    return """  <NoticeDialog Modal="true" wantsFocus="true" layer="dialog" rect="262 259 500 250">
%(header)s
    <Label name="message" offset="30 56"><Width>440</Width><Height>110</Height>
      <Text> </Text>%(label)s</Label>
%(ok)s
%(end)s
  </NoticeDialog>
""" % {
        "header": header(" ", 500, top=12),
        "label": _draw.LABEL_COLORS,
        "ok": _draw.dialog_button("ok", "170 180", "OK", "hide_dlg(NoticeDialog)"),
        "end": _draw.dialog_end(" ", "hide_dlg(NoticeDialog)")}


def exit_dialog():
    """The exit question, asked on every screen (Escape on the main menu, the window's
    close anywhere): it lives in the dialog file every screen loads."""
    return """  <ExitDialog Modal="true" wantsFocus="true" layer="dialog" rect="312 284 400 200">
%(exit_header)s
    <Label name="question" offset="30 50"><Width>340</Width><Height>60</Height>
      <Text>ID_FRONT_EXIT_TEXT</Text>%(label)s</Label>
%(yes)s
%(no)s
%(exit_end)s
  </ExitDialog>
""" % {
        "label": LABEL_COLORS,
        "yes": dialog_button("yes", "30 130", "ID_FRONT_EXIT_YES", "exit_dialog(close_game)"),
        "no": dialog_button("no", "210 130", "ID_FRONT_EXIT_NO", "exit_dialog(stay)"),
        "exit_header": _draw.header("Leaving?", 400, top=12),
        "exit_end": _draw.dialog_end("Leaving?", "exit_dialog(stay)")}


def saved_game_dialog():
    """The word about a saved game that was damaged and put aside, shown once on the
    first screen after start-up, whichever that is: it lives in the file every screen
    loads. The game writes the message."""
    return """  <SaveDamaged Modal="true" wantsFocus="true" layer="dialog" rect="262 234 500 300">
%(header)s
    <Label name="message" offset="30 56"><Width>440</Width><Height>140</Height>
      <Text>Your saved game could not be read.</Text>%(label)s</Label>
%(ok)s
%(end)s
  </SaveDamaged>
""" % {
        "label": LABEL_COLORS,
        "ok": dialog_button("ok", "170 230", "OK", "hide_dlg(SaveDamaged)"),
        "header": _draw.header("The saved game", 500),
        "end": _draw.dialog_end("The saved game", "hide_dlg(SaveDamaged)")}


def make(save_text):
    save_text("Resources/Dialogs/Common.xml", COMMON.replace(
        "</Dialogs>",
        exit_dialog() + notice_dialog() + saved_game_dialog() + GAME_FADER + "</Dialogs>"))

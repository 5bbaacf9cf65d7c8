"""The demo's scene: "Data/Resources/Screens/DemoMenu/DemoMenu.xml", the screen the
program starts on, with its texts added to "Data/Resources/Strings.xml", its own
dialog file "Data/Resources/Dialogs/DemoMenu.xml" (the options dialog), and the small
control file "Data/Resources/Controls/DemoBack.xml" that leads from the start view
back to it.

The scene names the common demo dialog and the options dialog in its "Layers" list,
draws the start picture with a panel and four buttons (one shows the demo dialog, one
goes to the start view, one opens the options, one replays the loading animation and
a transition), plays a cut scene (a label gliding in, a turning star, and a script
that fades the dialog in at update 50) and keeps a "Dialog" layer on top. It uses
images of the "Init", "Controls" and "UiControls" groups, which are loaded before the
scene is.

The options dialog (draw.py's OPTIONS_DIALOG, whose game part the main menu and the
play screen show) holds the standard controls: sliders for the music and sound
volumes and a mute check box (the game's "options_*" commands apply them through the
sound manager), a name field, and a list of bakers with its scroll bar.

Everything is fixed text, so every run writes the same bytes.
make_demo_data.py calls make() after controls.make(), whose strings it extends.
"""

from demo.draw import button
from demo import draw as _draw

STRINGS = """  <Text ID_DEMO_MENU_TITLE="^ALIGN:CENTER^The Bakery Demo"/>
  <Text ID_DEMO_MENU_MARQUEE="^ALIGN:CENTER^Fresh bread every morning"/>
  <Text ID_DEMO_MENU_GREET="Greet"/>
  <Text ID_DEMO_MENU_KITCHEN="Kitchen"/>
  <Text ID_DEMO_MENU_BACK="Menu"/>
  <Text ID_DEMO_MENU_OPTIONS="Options"/>
  <Text ID_DEMO_MENU_REPLAY="Replay"/>
  <Text ID_DEMO_OPTIONS_MUSIC="Music"/>
  <Text ID_DEMO_OPTIONS_SOUND="Sound"/>
  <Text ID_DEMO_OPTIONS_MUTE="Mute"/>
  <Text ID_DEMO_OPTIONS_NAME="Baker"/>
  <Text ID_DEMO_OPTIONS_BAKERS="Anna|Bruno|Clara|Dmitri|Elif|Farid|Greta|Hugo|Ines|Jonas"/>
  <Text ID_DEMO_OPTIONS_OK="OK"/>
"""


SCENE = """<?xml version="1.0"?>
<!-- The demo menu, the first screen. Made by tools/demo/scenes.py. -->
<DemoMenu>
  <Layers><DlgName>DemoDialog</DlgName><DlgName>OptionsDialog</DlgName></Layers>
  <Cfg>
    <ViewPort>0 0 1024 768</ViewPort>
    <Region>0 0 1024 768</Region>
  </Cfg>
  <InterfaceLayer>
    <Background type="widget">
      <Image name="picture" offset="0 0">
        <Normal>IMAGE_START_BACKGROUND</Normal>
        <Width>1024</Width><Height>768</Height><AllowMouse>false</AllowMouse>
      </Image>
      <Image name="panel" offset="292 560">
        <Normal>IMAGE_CTRL_PANEL</Normal><RenderMode>BOX</RenderMode>
        <Width>440</Width><Height>170</Height><AllowMouse>false</AllowMouse>
      </Image>
      <Label name="title" offset="292 572">
        <Width>440</Width><Height>30</Height>
        <Text>ID_DEMO_MENU_TITLE</Text>
        <Colors><Bkg>0x01000000</Bkg><Text>0xFF5A3210</Text></Colors>
      </Label>
%(buttons)s
    </Background>
    <Movie type="cinema">
      <LABELOBJ>
        <offset>-400 104</offset>
        <Width>400</Width><Height>40</Height>
        <Text>ID_DEMO_MENU_MARQUEE</Text>
        <Colors><Bkg>0x01000000</Bkg><Text>0xFF8A3A10</Text></Colors>
        <Action><MOVETO end="312 104" speed="4"/></Action>
      </LABELOBJ>
      <ANIOBJ>
        <offset>488 150</offset>
        <Image>IMAGE_CTRL_STAR</Image>
        <Ani delay="10" type="LOOP"><Frame>0 7</Frame></Ani>
      </ANIOBJ>
      <SCRIPTOBJ>
        <Cmd>dlg_efx(DemoDialog,show,_,alpha,6)</Cmd>
        <Action><EVENT stime="50" event="EXECUTE"/></Action>
      </SCRIPTOBJ>
    </Movie>
    <Dialog/>
  </InterfaceLayer>
</DemoMenu>
""" % {"buttons": "\n".join(button(*b) for b in (
    ("greet", "322 618", "ID_DEMO_MENU_GREET", "show_dlg(DemoDialog)"),
    ("kitchen", "542 618", "ID_DEMO_MENU_KITCHEN", "show_start_view"),
    ("options", "322 668", "ID_DEMO_MENU_OPTIONS", "show_dlg(OptionsDialog)"),
    ("replay", "542 668", "ID_DEMO_MENU_REPLAY", "replay_loading")))}

DIALOGS = """<?xml version="1.0"?>
<!-- The demo menu's own dialog: the options. Made by tools/demo/scenes.py. -->
<Dialogs>
%(options)s</Dialogs>
""" % {"options": _draw.OPTIONS_DIALOG}

BACK = """<?xml version="1.0"?>
<!-- The way from the start view back to the demo menu. Made by tools/demo/scenes.py. -->
<Controls rect="848 712 160 40">
%s
</Controls>
""" % button("menu", "0 0", "ID_DEMO_MENU_BACK", "show_demo_menu", indent=2)


def make(save_text):
    save_text("Resources/Strings.xml", _draw.written_text("Resources/Strings.xml").replace("</Strings>", STRINGS + "</Strings>"))
    save_text("Resources/Screens/DemoMenu/DemoMenu.xml", SCENE)
    save_text("Resources/Dialogs/DemoMenu.xml", DIALOGS)
    save_text("Resources/Controls/DemoBack.xml", BACK)

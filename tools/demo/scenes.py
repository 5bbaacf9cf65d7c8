"""The demo's scene: "Data/Resources/Screens/DemoMenu/DemoMenu.xml", the screen the
program starts on, with its texts added to "Data/Resources/Strings.xml", its own
dialog file "Data/Resources/Dialogs/DemoMenu.xml" (empty: its dialog is the common
one), and the small control file "Data/Resources/Controls/DemoBack.xml" that leads
from the start view back to it.

The scene names the common demo dialog in its "Layers" list, draws the start picture
with a panel and two buttons (one shows the dialog, one goes to the start view),
plays a cut scene (a label gliding in, a turning star, and a script that fades the
dialog in at update 50) and keeps a "Dialog" layer on top. It uses only images of
the "Init" and "Controls" groups, which are loaded before the scene is.

Everything is fixed text, so every run writes the same bytes.
make_demo_data.py calls make() after controls.make(), whose strings it extends.
"""

from demo import controls

STRINGS = """  <Text ID_DEMO_MENU_TITLE="^ALIGN:CENTER^The Bakery Demo"/>
  <Text ID_DEMO_MENU_MARQUEE="^ALIGN:CENTER^Fresh bread every morning"/>
  <Text ID_DEMO_MENU_GREET="Greet"/>
  <Text ID_DEMO_MENU_KITCHEN="Kitchen"/>
  <Text ID_DEMO_MENU_BACK="Menu"/>
"""

BUTTON_LOOK = """<Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
        <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
        <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>"""

SCENE = """<?xml version="1.0"?>
<!-- The demo menu, the first screen. Made by tools/demo/scenes.py. -->
<DemoMenu>
  <Layers><DlgName>DemoDialog</DlgName></Layers>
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
        <Width>440</Width><Height>120</Height><AllowMouse>false</AllowMouse>
      </Image>
      <Label name="title" offset="292 572">
        <Width>440</Width><Height>30</Height>
        <Text>ID_DEMO_MENU_TITLE</Text>
        <Colors><Bkg>0x01000000</Bkg><Text>0xFF5A3210</Text></Colors>
      </Label>
      <Button name="greet" offset="322 618"><Text>ID_DEMO_MENU_GREET</Text><DownTime>0</DownTime>
        %(look)s
        <Cmd><ButtonDepress>show_dlg(DemoDialog)</ButtonDepress></Cmd>
        <Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>
      </Button>
      <Button name="kitchen" offset="542 618"><Text>ID_DEMO_MENU_KITCHEN</Text><DownTime>0</DownTime>
        %(look)s
        <Cmd><ButtonDepress>show_start_view</ButtonDepress></Cmd>
        <Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>
      </Button>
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
""" % {"look": BUTTON_LOOK}

DIALOGS = """<?xml version="1.0"?>
<!-- The demo menu's own dialogs: none, it shows the common one. Made by tools/demo/scenes.py. -->
<Dialogs/>
"""

BACK = """<?xml version="1.0"?>
<!-- The way from the start view back to the demo menu. Made by tools/demo/scenes.py. -->
<Controls rect="848 712 160 40">
  <Button name="menu" offset="0 0"><Text>ID_DEMO_MENU_BACK</Text><DownTime>0</DownTime>
    %(look)s
    <Cmd><ButtonDepress>show_demo_menu</ButtonDepress></Cmd>
    <Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>
  </Button>
</Controls>
""" % {"look": BUTTON_LOOK}


def make(save_text):
    save_text("Resources/Strings.xml", controls.STRINGS.replace("</Strings>", STRINGS + "</Strings>"))
    save_text("Resources/Screens/DemoMenu/DemoMenu.xml", SCENE)
    save_text("Resources/Dialogs/DemoMenu.xml", DIALOGS)
    save_text("Resources/Controls/DemoBack.xml", BACK)

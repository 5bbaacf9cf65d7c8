"""The game application's configuration: data/Resources/Config.xml with the product's
name, version, window title and settings key, the version text the labels show, and
the save settings (the product's own folder under the user's data folder, the save
file's name, enciphered).

Plain fixed text, so every run writes the same bytes. make_demo_data.py calls main(ROOT).
"""
import os

CONFIG = """<Config>
    <Product name="Bakery" version="1.0.0" title="Bakery" registry="Brio\\Bakery" />
    <Version>1.0.0</Version>
    <Saving path="\\Brio\\Bakery\\" file="SaveSlots.tdv" debug="false" />
</Config>
"""


def main(root):
    path = os.path.join(root, "Resources", "Config.xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(CONFIG)

"""Makes the demo content of data/ from code alone. Each module under demo/ makes one
part (its pictures, texts and manifest group) on the two shared floors, demo/writers.py
(the file writers) and demo/draw.py (the drawing primitives); this script only runs them
in order. PNG, TGA and GIF files are written with the standard library; JPEG and JPEG 2000
files are encoded from our own pixels by ImageMagick's convert (Debian package
imagemagick), the only outside tool it needs.

The outputs are committed, so a fresh clone never needs to run this. Run it from
anywhere: python3 tools/make_demo_data.py
"""
from demo import app, behaviours, brk, controls, customers, decoration, dialogs, equipment
from demo import food, frontend, frontend_map, frontend_shop, froster, groups, heroine, interior
from demo import mill, objects, orchard, particles, progress, room, scenes, screen
from demo import server, service, sounds, start, transitions, uicontrols
from demo.writers import ROOT, save, save_text, write_png


def main():
    start.main()
    particles.make(save, save_text, write_png)
    progress.make(save_text)
    controls.make(write_png, save_text)
    dialogs.make(save_text)
    scenes.make(save_text)
    start.write_manifest(screen.INIT_MANIFEST, particles.MANIFEST + controls.MANIFEST)
    objects.main(ROOT)
    food.main(ROOT)
    uicontrols.main(ROOT)
    customers.main(ROOT)
    equipment.main(ROOT)
    server.main(ROOT)
    service.main(ROOT)
    transitions.main(ROOT)
    behaviours.main(ROOT)
    groups.main(ROOT)
    screen.main(ROOT)
    decoration.main(ROOT)
    froster.main(ROOT)
    interior.main(ROOT)
    heroine.main(ROOT)
    brk.main(ROOT)
    app.main(ROOT)
    frontend_map.main(ROOT)
    frontend_shop.main(ROOT)
    frontend.main(ROOT)
    room.main(ROOT)
    sounds.main(ROOT)
    orchard.main(ROOT)
    mill.main(ROOT)
    # Last: the other locations copy the bakery's stations as they were.
    decoration.bakery_cookie_oven(ROOT)


if __name__ == "__main__":
    main()

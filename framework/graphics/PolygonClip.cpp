// Textured polygon clipping: filled in below

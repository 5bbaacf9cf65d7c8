"""Writing the demo's files below the data folder: bytes as they are, texts with the
Windows line ends the original data files have."""
import os


def save(root, path, data):
    target = os.path.join(root, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def save_text(root, path, text):
    save(root, path, text.replace("\n", "\r\n").encode("ascii"))

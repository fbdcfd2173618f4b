"""Where the content tools write and what every file they write starts with.

Both generators take one optional argument, the folder to write into; it stands for the repository root
(Resources/... and tools/pictures/... are written beneath it), and is the repository root when left out. The
generated-content check runs them into a temporary folder and compares the result with the checked-in files.
"""
import os
import sys

REPOSITORY = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>'


def output_root():
    """The folder named on the command line, else the repository root."""
    if len(sys.argv) > 2:
        sys.exit("usage: %s [output folder]" % os.path.basename(sys.argv[0]))
    return os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else REPOSITORY


def banner_text(tool):
    return "Written by tools/gen_config/%s: change the tool, not this file." % tool


def xml_head(tool):
    """The declaration and the banner that open every XML file a tool writes."""
    return "%s\n<!-- %s -->\n" % (XML_DECLARATION, banner_text(tool))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)

"""Makes the French texts of the translation file into the C++ table of every front end, and
into the French resources of the Windows window.

  translation_table.py cpp TRANSLATIONS.ts OUTPUT.cpp
  translation_table.py rc TRANSLATIONS.ts ENGLISH.rc OUTPUT.rc

A text counts as Qt's lrelease counts it, so that every front end shows what the Qt window
shows: an unfinished translation that has a text is used, a vanished or obsolete one is not,
and an empty one leaves the English text.
"""
import sys
import xml.etree.ElementTree as ElementTree

import french_resources


def translations(ts_path):
    """(context, English, French) in the file's order."""
    rows = []
    for context in ElementTree.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name', '')
        for message in context.iter('message'):
            source = message.findtext('source')
            translation = message.find('translation')
            if source is None or translation is None:
                continue
            if translation.get('type') in ('vanished', 'obsolete'):
                continue
            text = ''.join(translation.itertext())
            if text:
                rows.append((name, source, text))
    return rows


def cpp_literal(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
    return '"' + escaped + '"'


def cpp_table(rows, ts_name):
    lines = [f'// Made from {ts_name} by translation_table.py: its French texts.',
             '#include "app/french_texts.h"', '',
             'const FrenchText kFrenchTexts[] = {']
    for context, english, french in rows:
        lines.append(f'    {{{cpp_literal(context)}, {cpp_literal(english)}, {cpp_literal(french)}}},')
    lines += ['};', 'const size_t kFrenchTextCount = sizeof kFrenchTexts / sizeof kFrenchTexts[0];', '']
    return '\n'.join(lines)


def made(kind, rows, ts_name, inputs):
    if kind == 'cpp' and not inputs:
        return cpp_table(rows, ts_name)
    if kind == 'rc' and len(inputs) == 1:
        with open(inputs[0], encoding='utf-8') as script:
            try:
                return french_resources.french_script(rows, script.read())
            except french_resources.MissingFrench as missing:
                sys.exit(f'{inputs[0]}: {missing}')
    sys.exit(__doc__)


def main():
    kind, ts_path, *inputs, output = sys.argv[1:]
    rows = translations(ts_path)
    ts_name = ts_path.replace('\\', '/').rsplit('/', 1)[-1]
    text = made(kind, rows, ts_name, inputs)
    try:
        with open(output, encoding='utf-8') as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(output, 'w', encoding='utf-8', newline='\n') as out:
        out.write(text)


if __name__ == '__main__':
    main()

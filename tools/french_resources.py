"""The French resources of the Windows window, made from its English ones and the Qt window's texts.

Each English text of the resource script is looked up among the texts the Qt window translates,
so that both windows say the same thing in French; a text with no French stops the build rather
than showing English in a French window.
"""
import re

# The contexts of the Qt window's controls, menus and boxes.
WINDOW_CONTEXTS = ('MainDialog', 'AboutDialog', 'MessageList', 'MessageBox')
# The Qt window gets these from Qt's own translations of its standard buttons.
STANDARD_BUTTONS = {'Cancel': 'Annuler'}
# Names: the same in every language.
NAMES = {'Csv2Vinorel'}

# Statements whose first string is shown to the user; CONTROL's first strings are class names here.
TEXT_STATEMENTS = ('CAPTION', 'PUSHBUTTON', 'DEFPUSHBUTTON', 'GROUPBOX', 'LTEXT', 'CTEXT', 'RTEXT',
                   'POPUP', 'MENUITEM')
STRING = re.compile(r'"((?:[^"]|"")*)"')
PATTERNS = re.compile(r'^(.*\S)\s*(\([^()]*\))$')


class MissingFrench(Exception):
    pass


def window_texts(rows):
    """English -> the set of its French texts in the window's contexts; a filter's labels count alone."""
    table = {}
    for context, english, french in rows:
        if context not in WINDOW_CONTEXTS:
            continue
        pairs = [(english, french)]
        if ';;' in english and english.count(';;') == french.count(';;'):
            pairs += zip(english.split(';;'), french.split(';;'))
        for source, text in pairs:
            table.setdefault(source, set()).add(text)
    return table


def one_french(table, english):
    found = table.get(english, set())
    if len(found) > 1:
        raise MissingFrench(f'"{english}" has more than one French text: {sorted(found)}')
    return next(iter(found), None)


def with_argument(table, english):
    """A text whose %1 the window has filled in (the version), or whose last detail it lacks."""
    for source in table:
        if '%1' not in source:
            continue
        head, _, tail = source.partition('%1')
        short = re.sub(r':\s*%2$', '', tail)
        for ending, drop in ((tail, False), (short, True)):
            match = re.fullmatch(re.escape(head) + '(.+?)' + re.escape(ending), english)
            if match is None or '%2' in ending:
                continue
            french = one_french(table, source)
            if drop:
                french = re.sub(r'\s*:\s*%2$', '', french)
            return french.replace('%1', match.group(1))
    return None


def label(table, english):
    """The French of one label; a file type keeps its own patterns, Windows writes them as it must."""
    for key in (english, english.replace('...', '…')):
        french = one_french(table, key)
        if french is not None:
            return french.replace('…', '...') if '...' in english else french
    if '\t' in english:
        text, _, shortcut = english.partition('\t')
        return label(table, text) + '\t' + shortcut
    patterns = PATTERNS.match(english)
    if patterns:
        words, own = patterns.groups()
        for source in table:
            theirs = PATTERNS.match(source)
            if theirs and theirs.group(1) == words:
                french = PATTERNS.match(one_french(table, source))
                if french:
                    return french.group(1) + ' ' + own
    french = with_argument(table, english)
    if french is not None:
        return french
    if english in STANDARD_BUTTONS:
        return STANDARD_BUTTONS[english]
    if english in NAMES:
        return english
    raise MissingFrench(f'no French for "{english}" in the translation file')


def french(table, english):
    """A filter's labels one by one, its patterns as they are."""
    if not english:
        return english
    if '|' not in english:
        return label(table, english)
    parts = english.split('|')
    return '|'.join(part if i % 2 or not part else label(table, part) for i, part in enumerate(parts))


def rc_text(literal):
    return literal.replace('""', '"').replace('\\n', '\n').replace('\\t', '\t')


def rc_literal(text):
    return '"' + text.replace('"', '""').replace('\n', '\\n').replace('\t', '\\t') + '"'


def translate_line(table, line):
    words = line.split()
    shown = words and (words[0] in TEXT_STATEMENTS or words[0].startswith('IDS_'))
    found = STRING.search(line)
    if not shown or found is None:
        return line
    text = french(table, rc_text(found.group(1)))
    return line[:found.start()] + rc_literal(text) + line[found.end():]


def french_script(rows, script):
    """The script with a French copy of its English part put right after it."""
    lines = script.split('\n')
    start = lines.index('LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US')
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith('LANGUAGE ')), len(lines))
    table = window_texts(rows)
    copy = ['LANGUAGE LANG_FRENCH, SUBLANG_FRENCH'] + [translate_line(table, line) for line in lines[start + 1:end]]
    return '\n'.join(lines[:end] + copy + lines[end:])

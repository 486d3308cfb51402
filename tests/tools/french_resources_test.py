"""The Windows window's French resources as the translation tool makes them."""
import os
import re
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'tools'))

import french_resources  # noqa: E402
import translation_table  # noqa: E402

ROWS = [
    ('MainDialog', '&PDB file', 'Fichier P&DB'),
    ('MainDialog', '&About Csv2Vinorel...', 'À &propos de Csv2Vinorel...'),
    ('MainDialog', 'Palm databases (*.pdb)', 'Bases de données Palm (*.pdb)'),
    ('MainDialog', 'All files (*)', 'Tous les fichiers (*)'),
    ('MessageList', '&Copy', '&Copier'),
    ('MessageList', '&Save messages as…', '&Enregistrer les messages sous…'),
    ('MessageList', 'Text files (*.txt);;All files (*)', 'Fichiers texte (*.txt);;Tous les fichiers (*)'),
    ('MessageList', 'The messages could not be saved in %1: %2', 'Non enregistrés dans %1 : %2'),
    ('MessageBox', '%1 already exists. Replace it?', '%1 existe déjà. Le remplacer ?'),
    ('AboutDialog', 'Csv2Vinorel Version %1', 'Csv2Vinorel version %1'),
    ('Message', 'Quit', 'Not a window text'),
]


class FrenchTextTest(unittest.TestCase):
    def test_texts(self):
        table = french_resources.window_texts(ROWS)
        cases = [
            ('&PDB file', 'Fichier P&DB'),
            ('&About Csv2Vinorel...', 'À &propos de Csv2Vinorel...'),
            ('&Save messages as...', '&Enregistrer les messages sous...'),
            ('&Copy\tCtrl+C', '&Copier\tCtrl+C'),
            ('Palm databases (*.pdb)|*.pdb|All files (*.*)|*.*|',
             'Bases de données Palm (*.pdb)|*.pdb|Tous les fichiers (*.*)|*.*|'),
            ('Text files (*.txt)|*.txt|', 'Fichiers texte (*.txt)|*.txt|'),
            ('%1 already exists. Replace it?', '%1 existe déjà. Le remplacer ?'),
            ('The messages could not be saved in %1', 'Non enregistrés dans %1'),
            ('Csv2Vinorel Version 1.2.3', 'Csv2Vinorel version 1.2.3'),
            ('Cancel', 'Annuler'),
            ('Csv2Vinorel', 'Csv2Vinorel'),
            ('', ''),
        ]
        for english, french in cases:
            with self.subTest(english=english):
                self.assertEqual(french_resources.french(table, english), french)

    def test_a_text_the_translation_file_lacks_stops_the_build(self):
        table = french_resources.window_texts(ROWS)
        for english in ('&Quit', 'Quit', 'Nothing (*.none)', 'Csv2Vinorel Release 1.2.3'):
            with self.subTest(english=english):
                with self.assertRaises(french_resources.MissingFrench):
                    french_resources.french(table, english)

    def test_two_frenches_for_one_text_stop_the_build(self):
        table = french_resources.window_texts([('MainDialog', 'English', 'Anglais'),
                                               ('MessageBox', 'English', 'Langue anglaise')])
        with self.assertRaises(french_resources.MissingFrench):
            french_resources.french(table, 'English')


SCRIPT = '''LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US

IDD_MAIN DIALOGEX 0, 0, 240, 165
CAPTION "Csv2Vinorel"
FONT 8, "MS Shell Dlg 2", 400, 0, 0x1
BEGIN
  GROUPBOX "&PDB file", IDC_PDB_GROUP, 4, 4, 164, 28
  CONTROL "", IDC_REPLACE_ICON, "Static", SS_ICON, 8, 8, 21, 20
END

STRINGTABLE
BEGIN
  IDS_COPY "&Copy\\tCtrl+C"
END

LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL
VALUE "FileDescription", "&PDB file"
'''


class FrenchScriptTest(unittest.TestCase):
    def test_the_english_part_is_copied_in_french_after_itself(self):
        made = french_resources.french_script(ROWS, SCRIPT)
        english, rest = made.split('LANGUAGE LANG_FRENCH, SUBLANG_FRENCH\n')
        french, neutral = rest.split('LANGUAGE LANG_NEUTRAL')
        self.assertEqual(english + 'LANGUAGE LANG_NEUTRAL' + neutral, SCRIPT)
        self.assertEqual(french, SCRIPT.split('\n', 1)[1].split('LANGUAGE')[0]
                         .replace('"&PDB file"', '"Fichier P&DB"')
                         .replace('"&Copy\\tCtrl+C"', '"&Copier\\tCtrl+C"'))

    def test_every_text_of_the_window_has_french_with_its_access_key(self):
        rows = translation_table.translations(os.path.join(ROOT, 'translations', 'csv2vinorel_fr.ts'))
        with open(os.path.join(ROOT, 'src', 'win', 'csv2vinorel.rc.in'), encoding='utf-8') as script:
            english = script.read()
        made = french_resources.french_script(rows, english)
        french = made.split('LANGUAGE LANG_FRENCH, SUBLANG_FRENCH\n')[1].split('LANGUAGE ')[0]
        self.assertIn('"Fichier P&DB"', french)
        self.assertIn('"Pa&rcourir"', french)
        self.assertIn('"Annuler"', french)
        english_part = english.split('LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n')[1].split('LANGUAGE ')[0]
        strings = re.compile(r'"((?:[^"]|"")*)"')
        for before, after in zip(english_part.split('\n'), french.split('\n')):
            with self.subTest(line=before):
                keys = [text.count('&') for text in strings.findall(before)]
                self.assertEqual([text.count('&') for text in strings.findall(after)], keys)


if __name__ == '__main__':
    unittest.main()

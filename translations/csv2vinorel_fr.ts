<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Csv2Vinorel</source>
        <translation>À propos de Csv2Vinorel</translation>
    </message>
    <message>
        <source>Csv2Vinorel Version %1</source>
        <translation>Csv2Vinorel version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Moves the wine cellar of a Palm handheld to a CSV or spreadsheet file, and back.</source>
        <translation>Passe la cave à vin d&apos;un agenda Palm dans un fichier CSV ou un tableur, et retour.</translation>
    </message>
    <message>
        <source>Copyright (c) 2027 The Csv2Vinorel developers.
Free software under the MIT licence.</source>
        <translation>Copyright (c) 2027 Les développeurs de Csv2Vinorel.
Logiciel libre sous licence MIT.</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>PDB file</source>
        <translation>Fichier PDB</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Fichier CSV</translation>
    </message>
    <message>
        <source>CSV or spreadsheet file</source>
        <translation>Fichier CSV ou tableur</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>CSV -&gt; PDB</source>
        <translation>CSV -&gt; PDB</translation>
    </message>
    <message>
        <source>PDB -&gt; CSV</source>
        <translation>PDB -&gt; CSV</translation>
    </message>
    <message>
        <source>Open the CSV file</source>
        <translation>Ouvrir le fichier CSV</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Langue</translation>
    </message>
    <message>
        <source>&amp;Français</source>
        <translation>&amp;Français</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Anglais</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;UTF-8 CSV</source>
        <translation>CSV en &amp;UTF-8</translation>
    </message>
    <message>
        <source>&amp;Semicolons</source>
        <translation>&amp;Points-virgules</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;About Csv2Vinorel...</source>
        <translation>À &amp;propos de Csv2Vinorel...</translation>
    </message>
    <message>
        <source>Palm databases (*.pdb)</source>
        <translation>Bases de données Palm (*.pdb)</translation>
    </message>
    <message>
        <source>Spreadsheets (*.ods *.xlsx)</source>
        <translation>Tableurs (*.ods *.xlsx)</translation>
    </message>
    <message>
        <source>CSV (*.csv *.txt)</source>
        <translation>CSV (*.csv *.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>%1 rows of the CSV file were left out: see the messages</source>
        <translation>%1 lignes du fichier CSV ont été laissées de côté : voir les messages</translation>
    </message>
</context>
<context>
    <name>MessageList</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Copy &amp;all</source>
        <translation>Copier &amp;tout</translation>
    </message>
    <message>
        <source>&amp;Save messages as…</source>
        <translation>&amp;Enregistrer les messages sous…</translation>
    </message>
    <message>
        <source>Save messages as</source>
        <translation>Enregistrer les messages sous</translation>
    </message>
    <message>
        <source>messages.txt</source>
        <translation>messages.txt</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>The messages could not be saved in %1: %2</source>
        <translation>Les messages n&apos;ont pas pu être enregistrés dans %1 : %2</translation>
    </message>
</context>
</TS>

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
        <source>PDB file</source>
        <translation>Fichier PDB</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Fichier CSV</translation>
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
        <source>Converting</source>
        <translation>Conversion en cours</translation>
    </message>
    <message>
        <source>CSV and spreadsheet files (*.csv *.txt *.ods *.xlsx)</source>
        <translation>Fichiers CSV et tableurs (*.csv *.txt *.ods *.xlsx)</translation>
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
        <source>&amp;PDB file</source>
        <translation>Fichier P&amp;DB</translation>
    </message>
    <message>
        <source>&amp;CSV or spreadsheet file</source>
        <translation>Fichier &amp;CSV ou tableur</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>Pa&amp;rcourir</translation>
    </message>
    <message>
        <source>B&amp;rowse</source>
        <translation>Parco&amp;urir</translation>
    </message>
    <message>
        <source>Browse for the PDB file</source>
        <translation>Parcourir pour le fichier PDB</translation>
    </message>
    <message>
        <source>Browse for the CSV file</source>
        <translation>Parcourir pour le fichier CSV</translation>
    </message>
    <message>
        <source>CSV -&gt; P&amp;DB</source>
        <translation>CSV -&gt; PD&amp;B</translation>
    </message>
    <message>
        <source>PDB -&gt; C&amp;SV</source>
        <translation>PDB -&gt; C&amp;SV</translation>
    </message>
    <message>
        <source>Language of the CSV header</source>
        <translation>Langue de l&apos;en-tête CSV</translation>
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
<context>
    <name>Message</name>
    <message>
        <source>The output file is the input file</source>
        <translation>Le fichier de sortie est le fichier d'entrée</translation>
    </message>
    <message>
        <source>The file %s is open in another program</source>
        <translation>Le fichier %1 est ouvert dans un autre programme</translation>
    </message>
    <message>
        <source>The name for the CSV file is not set</source>
        <translation>Le nom du fichier CSV n'est pas indiqué</translation>
    </message>
    <message>
        <source>Error while writing the PDB file</source>
        <translation>Erreur à l'écriture du fichier PDB</translation>
    </message>
    <message>
        <source>Can't create the PDB file</source>
        <translation>Impossible de créer le fichier PDB</translation>
    </message>
    <message>
        <source>The name for the PDB file is not set</source>
        <translation>Le nom du fichier PDB n'est pas indiqué</translation>
    </message>
    <message>
        <source>Error while reading from PDB file! Aborting</source>
        <translation>Erreur à la lecture du fichier PDB ! Abandon</translation>
    </message>
    <message>
        <source>Can't open the CSV file</source>
        <translation>Impossible d'ouvrir le fichier CSV</translation>
    </message>
    <message>
        <source>Error while writing the CSV file</source>
        <translation>Erreur à l'écriture du fichier CSV</translation>
    </message>
    <message>
        <source>Error while creating CSV file! Aborting</source>
        <translation>Erreur à la création du fichier CSV ! Abandon</translation>
    </message>
    <message>
        <source>No record of the PDB file could be read: nothing is written</source>
        <translation>Aucune fiche du fichier PDB n'a pu être lue : rien n'est écrit</translation>
    </message>
    <message>
        <source>OK, that's done.</source>
        <translation>OK, c'est fait.</translation>
    </message>
    <message>
        <source>There was '%d' bottles dumped in CSV file</source>
        <translation>%1 bouteilles écrites dans le fichier CSV</translation>
    </message>
    <message>
        <source>OK, all right.</source>
        <translation>OK, tout est bon.</translation>
    </message>
    <message>
        <source>The file %s is read-only: nothing is written</source>
        <translation>Le fichier %1 est en lecture seule : rien n'est écrit</translation>
    </message>
    <message>
        <source>The link %s can not be followed: %s</source>
        <translation>Le lien %1 ne peut pas être suivi : %2</translation>
    </message>
    <message>
        <source>The mode of %s could not be kept</source>
        <translation>Les droits d'accès de %1 n'ont pas pu être gardés</translation>
    </message>
    <message>
        <source>The input file changed while it was read: nothing is written</source>
        <translation>Le fichier d'entrée a changé pendant sa lecture : rien n'est écrit</translation>
    </message>
    <message>
        <source>Can't open %s: %s</source>
        <translation>Impossible d'ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Can't create %s: %s</source>
        <translation>Impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>There is no room to copy the standard input: nothing is written</source>
        <translation>Il n&apos;y a pas de place pour copier l&apos;entrée standard : rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>The CSV file is empty: nothing is written</source>
        <translation>Le fichier CSV est vide : rien n'est écrit</translation>
    </message>
    <message>
        <source>The header of the CSV file opens a quote that is never closed</source>
        <translation>L'en-tête du fichier CSV ouvre des guillemets jamais fermés</translation>
    </message>
    <message>
        <source>The header of the CSV file has too many cells (%d)</source>
        <translation>L'en-tête du fichier CSV a trop de cellules (%1)</translation>
    </message>
    <message>
        <source>No column of the CSV file is known: nothing is written</source>
        <translation>Aucune colonne du fichier CSV n'est connue : rien n'est écrit</translation>
    </message>
    <message>
        <source>The record #%d opens a quote that is never closed</source>
        <translation>La fiche n° %1 ouvre des guillemets jamais fermés</translation>
    </message>
    <message>
        <source>The record #%d is empty. Ignoring.</source>
        <translation>La fiche n° %1 est vide ; elle est ignorée.</translation>
    </message>
    <message>
        <source>There is %d values for the records #%d while waiting for %d</source>
        <translation>La fiche n° %2 a %1 valeurs au lieu de %3</translation>
    </message>
    <message>
        <source>There is no room to set the records aside: nothing is written</source>
        <translation>Il n&apos;y a pas de place pour mettre les fiches de côté : rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>The CSV file is read as Windows-1252</source>
        <translation>Le fichier CSV est lu en Windows-1252</translation>
    </message>
    <message>
        <source>The record #%d holds bytes that are not UTF-8; they are read as Windows-1252</source>
        <translation>La fiche n° %1 contient des octets qui ne sont pas de l&apos;UTF-8 ; ils sont lus en Windows-1252</translation>
    </message>
    <message>
        <source>The CSV file is read as UTF-8</source>
        <translation>Le fichier CSV est lu en UTF-8</translation>
    </message>
    <message>
        <source>The CSV file is read as UTF-16</source>
        <translation>Le fichier CSV est lu en UTF-16</translation>
    </message>
    <message>
        <source>There is %d fields in the Bottle definition</source>
        <translation>%1 champs de la bouteille sont reconnus</translation>
    </message>
    <message>
        <source>Dates written with slashes are read day first</source>
        <translation>Les dates écrites avec des barres obliques sont lues jour en premier</translation>
    </message>
    <message>
        <source>Dates written with slashes are read month first</source>
        <translation>Les dates écrites avec des barres obliques sont lues mois en premier</translation>
    </message>
    <message>
        <source>The bottle of the record #%d is too large for the handheld (%d bytes, at most %d)</source>
        <translation>La bouteille de la fiche n° %1 est trop grande pour l'agenda (%2 octets, au plus %3)</translation>
    </message>
    <message>
        <source>No row of the CSV file could be read: nothing is written</source>
        <translation>Aucune ligne du fichier CSV n'a pu être lue : rien n'est écrit</translation>
    </message>
    <message>
        <source>There was '%d' bottles read from the CSV file</source>
        <translation>%1 bouteilles lues dans le fichier CSV</translation>
    </message>
    <message>
        <source>%d rows of the CSV file were left out</source>
        <translation>%1 lignes du fichier CSV ont été laissées de côté</translation>
    </message>
    <message>
        <source>The quantity '%s' in the record #%d does not fit; %d is stored</source>
        <translation>La quantité « %1 » de la fiche n° %2 ne tient pas ; %3 est enregistré</translation>
    </message>
    <message>
        <source>The date '%s' in the record #%d is not a valid date</source>
        <translation>La date « %1 » de la fiche n° %2 n'est pas une date valide</translation>
    </message>
    <message>
        <source>The record #%d holds characters that the handheld can not show; they are stored as '?'</source>
        <translation>La fiche n° %1 contient des caractères que l'agenda ne peut pas afficher ; ils sont enregistrés comme « ? »</translation>
    </message>
    <message>
        <source>The column '%s' can not be found. Ignoring.</source>
        <translation>La colonne « %1 » est introuvable ; elle est ignorée.</translation>
    </message>
    <message>
        <source>%d more rows are empty</source>
        <translation>%1 lignes de plus sont vides</translation>
    </message>
    <message>
        <source>%d more rows were left out for the same reason</source>
        <translation>%1 lignes de plus sont laissées de côté pour la même raison</translation>
    </message>
    <message>
        <source>The %s '%s' in the record #%d can not be stored; it is left empty</source>
        <translation>La valeur « %2 » de la colonne %1 de la fiche n° %3 ne peut pas être enregistrée ; elle est laissée vide</translation>
    </message>
    <message>
        <source>The column '%s' is given twice; its rightmost cells are read</source>
        <translation>La colonne « %1 » est donnée deux fois ; ses cellules les plus à droite sont lues</translation>
    </message>
    <message>
        <source>%d cells of unknown or repeated columns were not imported</source>
        <translation>%1 cellules de colonnes inconnues ou répétées n&apos;ont pas été importées</translation>
    </message>
    <message>
        <source>The record #%d holds a NUL character; the text after it is left out</source>
        <translation>La fiche n° %1 contient un caractère NUL ; le texte qui le suit est laissé de côté</translation>
    </message>
    <message>
        <source>The record #%d repeats the header. Ignoring.</source>
        <translation>La fiche n° %1 répète l&apos;en-tête ; elle est ignorée.</translation>
    </message>
    <message>
        <source>%d more rows repeat the header</source>
        <translation>%1 lignes de plus répètent l&apos;en-tête</translation>
    </message>
    <message>
        <source>%d values were changed or left empty</source>
        <translation>%1 valeurs ont été modifiées ou laissées vides</translation>
    </message>
    <message>
        <source>The %s '%s' in the record #%d is read as %d</source>
        <translation>La valeur « %2 » de la colonne %1 de la fiche n° %3 est lue comme %4</translation>
    </message>
    <message>
        <source>The record #%d has %d cells past the header; they are not imported</source>
        <translation>La fiche n° %1 a %2 cellules au-delà de l&apos;en-tête ; elles ne sont pas importées</translation>
    </message>
    <message>
        <source>The header of the CSV file has a cell too large</source>
        <translation>L&apos;en-tête du fichier CSV a une cellule trop grande</translation>
    </message>
    <message>
        <source>Can't read the spreadsheet file: %s</source>
        <translation>Impossible de lire le fichier de tableur : %1</translation>
    </message>
    <message>
        <source>The spreadsheet has more than %d rows: nothing is written</source>
        <translation>Le tableur a plus de %1 lignes : rien n'est écrit</translation>
    </message>
    <message>
        <source>Can't write the spreadsheet file</source>
        <translation>Impossible d'écrire le fichier de tableur</translation>
    </message>
    <message>
        <source>There was '%d' bottles dumped in the spreadsheet file</source>
        <translation>%1 bouteilles écrites dans le fichier de tableur</translation>
    </message>
    <message>
        <source>The record #%d holds characters that the spreadsheet file can not hold; they are left out</source>
        <translation>La fiche n° %1 contient des caractères que le fichier de tableur ne peut pas contenir ; ils sont laissés de côté</translation>
    </message>
    <message>
        <source>The sheet '%s' is read</source>
        <translation>La feuille « %1 » est lue</translation>
    </message>
    <message>
        <source>The %d rows above the header are not read</source>
        <translation>Les %1 lignes au-dessus de l'en-tête ne sont pas lues</translation>
    </message>
    <message>
        <source>The cell %s of the record #%d is a formula without a value</source>
        <translation>La cellule %1 de la fiche n° %2 est une formule sans valeur</translation>
    </message>
    <message>
        <source>The spreadsheet file is empty: nothing is written</source>
        <translation>Le fichier de tableur est vide : rien n'est écrit</translation>
    </message>
    <message>
        <source>The header of the spreadsheet file has too many cells (%d)</source>
        <translation>L'en-tête du fichier de tableur a trop de cellules (%1)</translation>
    </message>
    <message>
        <source>No column of the spreadsheet file is known: nothing is written</source>
        <translation>Aucune colonne du fichier de tableur n'est connue : rien n'est écrit</translation>
    </message>
    <message>
        <source>No row of the spreadsheet file could be read: nothing is written</source>
        <translation>Aucune ligne du fichier de tableur n'a pu être lue : rien n'est écrit</translation>
    </message>
    <message>
        <source>There was '%d' bottles read from the spreadsheet file</source>
        <translation>%1 bouteilles lues dans le fichier de tableur</translation>
    </message>
    <message>
        <source>%d rows of the spreadsheet file were left out</source>
        <translation>%1 lignes du fichier de tableur ont été laissées de côté</translation>
    </message>
    <message>
        <source>The header of the spreadsheet file has a cell too large</source>
        <translation>L&apos;en-tête du fichier de tableur a une cellule trop grande</translation>
    </message>
    <message>
        <source>The sheet '%s' also holds bottles; it is not read</source>
        <translation>La feuille « %1 » contient aussi des bouteilles ; elle n&apos;est pas lue</translation>
    </message>
    <message>
        <source>There is no sheet '%s' holding bottles: nothing is written</source>
        <translation>Aucune feuille « %1 » ne contient de bouteilles : rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>Too many bottles (%d) for a PDB file: at most %d</source>
        <translation>Trop de bouteilles (%1) pour un fichier PDB : au plus %2</translation>
    </message>
    <message>
        <source>The Type is not 'BOTL'</source>
        <translation>Le type n'est pas « BOTL »</translation>
    </message>
    <message>
        <source>The creator ID is not 'VNRL'</source>
        <translation>Le créateur n'est pas « VNRL »</translation>
    </message>
    <message>
        <source>The number of records (%d) is not right.</source>
        <translation>Le nombre de fiches (%1) n'est pas juste.</translation>
    </message>
    <message>
        <source>The offset of the record #%d (%d) is not right.</source>
        <translation>La position de la fiche n° %1 (%2) n'est pas juste.</translation>
    </message>
    <message>
        <source>The record #%d is marked deleted. Ignoring.</source>
        <translation>La fiche n° %1 est marquée supprimée ; elle est ignorée.</translation>
    </message>
    <message>
        <source>The record #%d has version %d; it is left out</source>
        <translation>La fiche n° %1 est en version %2 ; elle est laissée de côté</translation>
    </message>
    <message>
        <source>The record #%d is cut short</source>
        <translation>La fiche n° %1 est tronquée</translation>
    </message>
    <message>
        <source>The record #%d holds %d bytes after its bottle; they are not read</source>
        <translation>La fiche n° %1 contient %2 octets après sa bouteille ; ils ne sont pas lus</translation>
    </message>
    <message>
        <source>The PDB file is cut short: nothing is written</source>
        <translation>Le fichier PDB est tronqué : rien n'est écrit</translation>
    </message>
    <message>
        <source>The record #%d is damaged: it claims %d dated notes</source>
        <translation>La fiche n° %1 est endommagée : elle annonce %2 notes datées</translation>
    </message>
    <message>
        <source>The PDB file holds %d bytes after its record list; they are not read</source>
        <translation>Le fichier PDB contient %1 octets après sa liste de fiches ; ils ne sont pas lus</translation>
    </message>
    <message>
        <source>(row %1)</source>
        <translation>(ligne %1)</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 existe déjà. Le remplacer ?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
</context>
<context>
    <name>LogModel</name>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Avertissement : %1</translation>
    </message>
</context>
<context>
    <name>WindowModel</name>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 existe déjà. Le remplacer ?</translation>
    </message>
    <message>
        <source>Op&amp;en the CSV file</source>
        <translation>Ou&amp;vrir le fichier CSV</translation>
    </message>
    <message>
        <source>Op&amp;en the spreadsheet</source>
        <translation>Ou&amp;vrir le tableur</translation>
    </message>
</context>
<context>
    <name>RunVerdict</name>
    <message>
        <source>Written, but not everything came through as it stood:</source>
        <translation>Écrit, mais tout n&apos;est pas passé tel quel :</translation>
    </message>
    <message>
        <source>Values changed or left empty: %1</source>
        <translation>Valeurs changées ou laissées vides : %1</translation>
    </message>
    <message>
        <source>Rows left out: %1</source>
        <translation>Lignes laissées de côté : %1</translation>
    </message>
    <message>
        <source>Records left out: %1</source>
        <translation>Fiches laissées de côté : %1</translation>
    </message>
    <message>
        <source>Cells of unknown or repeated columns not imported: %1</source>
        <translation>Cellules de colonnes inconnues ou répétées non importées : %1</translation>
    </message>
    <message>
        <source>See the messages.</source>
        <translation>Voir les messages.</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No such file or directory</source>
        <translation>fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>ce n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>plus de place sur le disque</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>le fichier existe</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>nom de fichier trop long</translation>
    </message>
    <message>
        <source>Filename too long</source>
        <translation>nom de fichier trop long</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>trop de niveaux de liens symboliques</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Resource device</source>
        <translation>périphérique ou ressource occupé</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>argument invalide</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>erreur d&apos;entrée-sortie</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>trop de fichiers ouverts</translation>
    </message>
</context>
</TS>

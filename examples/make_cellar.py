# Writes examples/cellar.csv, the sample cellar, in the handheld's encoding (Windows-1252) with CR LF line ends.
import sys

header = ["Quantite", "Appelation", "Cru", "Type", "Millesime", "Contenance", "Region",
          "A boire des", "A boire jusqu'a", "Appreciation", "Classe", "Producteur", "Cepage",
          "Date d'achat", "Lieu d'achat", "Prix", "Casier", "Commentaire",
          "Date0", "Note0", "Date1", "Note1"]

B = [
 # Bordeaux
 ["6", "Pauillac", "Château Lynch-Bages", "Rouge", "1996", "75 cl", "Bordeaux", "2004", "2025", "17/20", "5e grand cru classé", "Famille Cazes", "Cabernet sauvignon, merlot", "25.12.1998", "Caviste « Le Cep »", "310 F", "A1", "Cassis, cèdre, tabac. Grande garde.",
  "14.7.2006", "Première bouteille : encore très fermée, carafer 2 h", "2.3.2012", "Superbe avec l'agneau, « un grand Pauillac »"],
 ["3", "Margaux", "Château Palmer", "Rouge", "2000", "75 cl", "Bordeaux", "2010", "2040", "18/20", "3e grand cru classé", "Château Palmer", "Merlot, cabernet sauvignon", "12/25/98", "Vente aux enchères", "1450 F", "A2", "Millésime du siècle ; à oublier en cave."],
 ["12", "Saint-Émilion grand cru", "Château Figeac", "Rouge", "2005", "75 cl", "Bordeaux", "2012", "2035", "Très bon", "1er grand cru classé B", "Famille Manoncourt", "Cabernet franc, merlot", "2008-04-15", "Foire aux vins Leclerc", "89 €", "A3", ""],
 ["2", "Pomerol", "Vieux Château Certan", "Rouge", "2010", "150 cl", "Bordeaux", "2020", "2045", "Exceptionnel", "", "Famille Thienpont", "Merlot", "1-2-13", "Primeurs", "420 €", "A4", "Magnum, caisse bois d'origine"],
 ["6", "Pessac-Léognan", "Domaine de Chevalier", "Blanc", "2014", "75 cl", "Bordeaux", "2018", "2030", "", "Cru classé de Graves", "Famille Bernard", "Sauvignon, sémillon", "2016-09-03", "Au domaine", "95 €", "A5", "Blanc de garde, superbe sur le homard."],
 ["4", "Sauternes", "Château Suduiraut", "Liquoreux", "2001", "37,5 cl", "Bordeaux", "2008", "2050", "18/20", "1er cru classé", "AXA Millésimes", "Sémillon, sauvignon", "3.11.2004", "Salon des vins de Lyon", "32 €", "A6", "Demi-bouteilles ; abricot, safran, miel"],
 ["12", "Bordeaux supérieur", "Château Reignac", "Rouge", "2018", "75 cl", "Bordeaux", "2021", "2028", "Bon", "", "Yves Vatelot", "Merlot", "2020-05-20", "Supermarché", "14,50 €", "B1", "Le vin du dimanche"],
 # Bourgogne
 ["6", "Gevrey-Chambertin", "Les Cazetiers", "Rouge", "2012", "75 cl", "Bourgogne", "2018", "2032", "Très bon", "1er cru", "Domaine Faiveley", "Pinot noir", "2014-06-01", "Au domaine", "65 €", "B2", "Nez de cerise et de sous-bois"],
 ["3", "Meursault", "Les Charmes", "Blanc", "2015", "75 cl", "Bourgogne", "2019", "2027", "", "1er cru", "Domaine Roulot", "Chardonnay", "2017-10-12", "Caviste « Le Cep »", "120 €", "B3", "Beurré, noisette ; attendre encore un peu."],
 ["6", "Chablis", "Les Clos", "Blanc", "2017", "75 cl", "Bourgogne", "2021", "2030", "17/20", "Grand cru", "Domaine William Fèvre", "Chardonnay", "2019-03-08", "Salon des vins", "58 €", "B4", "Minéral, iodé, \"tendu comme un arc\""],
 ["12", "Bourgogne Passetoutgrain", "", "Rouge", "2019", "75 cl", "Bourgogne", "2020", "2024", "Bon", "", "Domaine Michel Lafarge", "Gamay, pinot noir", "2021-01-15", "Au domaine", "12 €", "B5", ""],
 ["2", "Corton-Charlemagne", "", "Blanc", "2009", "75 cl", "Bourgogne", "2014", "2029", "Exceptionnel", "Grand cru", "Domaine Bonneau du Martray", "Chardonnay", "25.12.2010", "Cadeau", "", "B6", "Offert par Jean-François pour ses 50 ans"],
 ["6", "Moulin-à-Vent", "Les Thorins", "Rouge", "2016", "75 cl", "Beaujolais", "2019", "2028", "Très bon", "Cru du Beaujolais", "Château des Jacques", "Gamay", "2018-11-17", "Foire aux vins", "19 €", "B7", ""],
 # Loire
 ["12", "Muscadet Sèvre-et-Maine", "Sur lie", "Blanc", "2021", "75 cl", "Loire", "2022", "2026", "Bon", "", "Domaine de l'Écu", "Melon de Bourgogne", "2022-06-25", "Au domaine", "11 €", "C1", "Avec les huîtres, évidemment"],
 ["6", "Sancerre", "Les Monts Damnés", "Blanc", "2018", "75 cl", "Loire", "2020", "2028", "17/20", "", "Domaine François Cotat", "Sauvignon", "2019-12-02", "Caviste « Le Cep »", "38 €", "C2", "Silex, agrumes"],
 ["6", "Vouvray", "Le Haut-Lieu", "Blanc", "2011", "75 cl", "Loire", "2016", "2040", "Très bon", "", "Domaine Huet", "Chenin blanc", "1.5.2013", "Au domaine", "26 €", "C3", "Demi-sec. Coing, cire d'abeille."],
 ["12", "Chinon", "Les Varennes du Grand Clos", "Rouge", "2015", "75 cl", "Loire", "2019", "2030", "Bon", "", "Charles Joguet", "Cabernet franc", "1-2-03", "Foire aux vins", "16 €", "C4", ""],
 ["6", "Saumur-Champigny", "", "Rouge", "2019", "75 cl", "Loire", "2021", "2027", "", "", "Château de Villeneuve", "Cabernet franc", "2021-04-10", "Salon des vins", "15 €", "C5", "Servir frais, 15°"],
 ["3", "Savennières", "Coulée de Serrant", "Blanc", "2014", "75 cl", "Loire", "2020", "2040", "Exceptionnel", "", "Nicolas Joly", "Chenin blanc", "2016-08-20", "Au domaine", "85 €", "C6", "Biodynamie. Ouvrir la veille, « il lui faut de l'air »."],
 # Alsace
 ["6", "Alsace grand cru", "Rangen de Thann, Clos Saint-Urbain", "Blanc", "2013", "75 cl", "Alsace", "2018", "2035", "18/20", "Grand cru", "Domaine Zind-Humbrecht", "Riesling", "2003-01-02", "Au domaine", "72 €", "D1", "Fumé, pierre à fusil"],
 ["6", "Alsace", "Cuvée Théo", "Blanc", "2017", "75 cl", "Alsace", "2019", "2027", "Très bon", "", "Domaine Weinbach", "Gewurztraminer", "2018-07-14", "Au domaine", "29 €", "D2", "Litchi, rose ; parfait sur le munster"],
 ["12", "Crémant d'Alsace", "Brut", "Effervescent", "2019", "75 cl", "Alsace", "2020", "2024", "Bon", "", "Cave de Turckheim", "Pinot blanc, auxerrois", "2020-12-10", "Supermarché", "9,90 €", "D3", "Pour l'apéritif"],
 ["3", "Alsace", "Vendanges tardives", "Liquoreux", "2007", "50 cl", "Alsace", "2012", "2035", "17/20", "", "Domaine Trimbach", "Pinot gris", "30.10.2009", "Au domaine", "45 €", "D4", ""],
 # Rhône
 ["6", "Châteauneuf-du-Pape", "", "Rouge", "2010", "75 cl", "Rhône", "2016", "2035", "Exceptionnel", "", "Château de Beaucastel", "Mourvèdre, grenache, syrah", "2012-02-14", "Caviste « Le Cep »", "68 €", "E1", "Garrigue, cuir, épices.\r\nÀ ouvrir 2 h avant."],
 ["6", "Hermitage", "La Chapelle", "Rouge", "2009", "75 cl", "Rhône", "2019", "2045", "18/20", "", "Paul Jaboulet Aîné", "Syrah", "12/25/10", "Vente aux enchères", "190 €", "E2", "Le dernier très grand La Chapelle, peut-être."],
 ["12", "Crozes-Hermitage", "", "Rouge", "2018", "75 cl", "Rhône", "2020", "2026", "Bon", "", "Domaine Alain Graillot", "Syrah", "2019-09-28", "Foire aux vins", "22 €", "E3", ""],
 ["3", "Condrieu", "", "Blanc", "2020", "75 cl", "Rhône", "2021", "2025", "Très bon", "", "Domaine Georges Vernay", "Viognier", "2021-11-05", "Au domaine", "52 €", "E4", "Abricot, violette. À boire jeune."],
 ["6", "Côte-Rôtie", "La Landonne", "Rouge", "2005", "75 cl", "Rhône", "2015", "2040", "19/20", "", "E. Guigal", "Syrah", "25.12.2007", "Cadeau", "", "E5", "Cadeau de Noël de la famille Dupré"],
 # Champagne
 ["6", "Champagne", "Grande Cuvée", "Effervescent", "2008", "75 cl", "Champagne", "2010", "2030", "Exceptionnel", "", "Krug", "Chardonnay, pinot noir, meunier", "2010-12-20", "Caviste « Le Cep »", "180 €", "F1", "Pour les grandes occasions",
  "31.12.2015", "Réveillon : bulles fines, brioche, \"magique\"", "", ""],
 ["12", "Champagne", "Brut réserve", "Effervescent", "2015", "75 cl", "Champagne", "2017", "2025", "Bon", "", "Pol Roger", "Pinot noir, chardonnay, meunier", "2017-06-30", "Supermarché", "39 €", "F2", ""],
 ["2", "Champagne", "Blanc de blancs", "Effervescent", "2012", "150 cl", "Champagne", "2018", "2032", "18/20", "Grand cru", "Salon", "Chardonnay", "1.9.2019", "Vente aux enchères", "1 250 €", "F3", "Magnums, numérotés 0412 et 0413"],
 # Languedoc, Provence, Sud-Ouest, Jura
 ["6", "Bandol", "", "Rosé", "2021", "75 cl", "Provence", "2022", "2025", "Bon", "", "Domaine Tempier", "Mourvèdre, grenache, cinsault", "2022-05-01", "Au domaine", "28 €", "G1", "L'été, sur la terrasse"],
 ["6", "Terrasses du Larzac", "", "Rouge", "2016", "75 cl", "Languedoc", "2019", "2030", "Très bon", "", "Mas Jullien", "Carignan, grenache, syrah, mourvèdre", "2018-08-12", "Au domaine", "34 €", "G2", ""],
 ["6", "Madiran", "Montus", "Rouge", "2010", "75 cl", "Sud-Ouest", "2018", "2035", "17/20", "", "Alain Brumont", "Tannat", "12/25/12", "Salon des vins", "31 €", "G3", "Tannique ; avec un confit de canard"],
 ["3", "Jurançon", "Clos Uroulat", "Liquoreux", "2015", "50 cl", "Sud-Ouest", "2018", "2035", "", "", "Charles Hours", "Petit manseng", "2017-02-20", "Au domaine", "26 €", "G4", ""],
 ["2", "Château-Chalon", "", "Blanc", "2010", "62 cl", "Jura", "2020", "2060", "Exceptionnel", "", "Domaine Jean Macle", "Savagnin", "2018-04-03", "Au domaine", "55 €", "G5", "Vin jaune, clavelin. Noix, curry ; avec le comté de 24 mois."],
 ["6", "Côtes du Jura", "Crémant", "Effervescent", "2019", "75 cl", "Jura", "2020", "2025", "Bon", "", "Domaine Tissot", "Chardonnay", "2020-03-15", "Salon des vins", "14 €", "G6", ""],
]

def cell(text):
    # Quoted as a spreadsheet does when needed; a semicolon separates cells too.
    if any(c in text for c in ',;"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text

lines = [",".join(cell(c) for c in header)]
for row in B:
    row = row + [""] * (len(header) - len(row))
    assert len(row) == len(header), row
    lines.append(",".join(cell(c) for c in row))
text = "".join(line + "\r\n" for line in lines)
with open(sys.argv[1] if len(sys.argv) > 1 else "examples/cellar.csv", "w", encoding="cp1252", newline="") as f:
    f.write(text)
print(len(B), "bottles")

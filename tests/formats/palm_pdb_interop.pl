#!/usr/bin/perl
# Checks our PDB files against Perl's Palm::PDB, an independent reader and writer of Palm databases.
#
# Usage: palm_pdb_interop.pl PDB_TOOL
# 1. A CSV file becomes a PDB file through our writer (pdb_tool write); Palm::PDB
#    must load it with type BOTL, creator VNRL, one record per bottle, and each
#    record holding the bytes of the bottle record layout.
# 2. Palm::PDB writes a database with an app-info and a sort-info block before
#    its records and one deleted record; our reader (pdb_tool dump) must give
#    back every live bottle and skip the deleted one.
use strict;
use warnings;

use File::Temp qw(tempdir);
use Palm::PDB;
use Palm::Raw;
use Test::More;

my $tool = shift @ARGV or die "usage: $0 PDB_TOOL\n";
my $dir = tempdir(CLEANUP => 1);

use constant EPOCH_1904 => 2082844800;

# Texts are Windows-1252 bytes; "\xE2t" keeps the CSV file from reading as UTF-8.
my @bottles = (
    {
        quantity => 6, vintage => 1995, appellation => 'Pauillac', wineType => 'Rouge',
        capacity => '75 cl', blend => 'Cabernet, Merlot', region => 'Bordeaux',
        rating => '18/20', classification => '1er grand cru', drinkFrom => 2000,
        drinkTo => 2010, producer => "Ch\xE2teau Latour", grapeVariety => 'Cabernet sauvignon',
        purchaseDate => [15, 3, 1999], purchasePlace => 'Cave de la gare', price => '45;50',
        rack => 'A1', note => "Superbe \"mill\xE9sime\"",
        events => [[[14, 7, 1999], 'Ouverte'], [[1, 1, 2005], "Encore tr\xE8s bon"]],
    },
    {
        quantity => -1, vintage => 2001, appellation => '', wineType => '', capacity => '',
        blend => '', region => '', rating => '', classification => '', drinkFrom => 0,
        drinkTo => 0, producer => '', grapeVariety => '', purchaseDate => undef,
        purchasePlace => '', price => '', rack => '', note => '', events => [],
    },
    {
        quantity => 12, vintage => 2015, appellation => "C\xF4te R\xF4tie", wineType => 'Rouge',
        capacity => '150 cl', blend => 'Syrah', region => "Rh\xF4ne", rating => '',
        classification => '', drinkFrom => 2020, drinkTo => 2035, producer => 'Guigal',
        grapeVariety => 'Syrah', purchaseDate => [2, 11, 2016], purchasePlace => '',
        price => '80', rack => 'B12', note => '',
        events => [[undef, 'sans date']],
    },
);

my @texts_in_record_order = qw(appellation wineType capacity blend region rating classification);
my @texts_after_years = qw(producer grapeVariety);
my @texts_after_date = qw(purchasePlace price rack note);

sub date_bits {
    my ($date) = @_;
    return 0 unless defined $date;
    my ($day, $month, $year) = @$date;
    return ((($year - 1900) & 0x7F) << 9) | ($month << 5) | $day;
}

# The version-1 bottle record, built from the layout field by field.
sub record_bytes {
    my ($b) = @_;
    my $record = pack('C c s>', 1, $b->{quantity}, $b->{vintage});
    $record .= pack('Z*', $b->{$_}) for @texts_in_record_order;
    $record .= pack('s> s>', $b->{drinkFrom}, $b->{drinkTo});
    $record .= pack('Z*', $b->{$_}) for @texts_after_years;
    $record .= pack('n', date_bits($b->{purchaseDate}));
    $record .= pack('Z*', $b->{$_}) for @texts_after_date;
    $record .= pack('C', scalar @{ $b->{events} });
    $record .= pack('n Z*', date_bits($_->[0]), $_->[1]) for @{ $b->{events} };
    return $record;
}

# What pdb_tool dump prints for a bottle.
sub dump_line {
    my ($b) = @_;
    my @fields = ($b->{quantity}, $b->{vintage}, $b->{drinkFrom}, $b->{drinkTo},
                  date_bits($b->{purchaseDate}));
    push @fields, map { $b->{$_} } @texts_in_record_order, @texts_after_years, @texts_after_date;
    push @fields, date_bits($_->[0]), $_->[1] for @{ $b->{events} };
    return join("\t", @fields);
}

sub csv_cell {
    my ($text) = @_;
    $text =~ s/"/""/g;
    return "\"$text\"";
}

sub csv_date {
    my ($date) = @_;
    return '' unless defined $date;
    return sprintf('%04d-%02d-%02d', $date->[2], $date->[1], $date->[0]);
}

sub slurp {
    my ($path) = @_;
    open(my $in, '<:raw', $path) or die "$path: $!\n";
    local $/;
    my $bytes = <$in>;
    return defined $bytes ? $bytes : '';
}

sub spit {
    my ($path, $bytes) = @_;
    open(my $out, '>:raw', $path) or die "$path: $!\n";
    print $out $bytes;
    close($out) or die "$path: $!\n";
}

# --- Our writer, Palm::PDB's reader ---------------------------------------
{
    my @header = ('Quantity', 'Appelation', 'Blend', 'Type', 'Vintage', 'Capacity', 'Region',
                  'To drink from', 'To drink to', 'Rating', 'Classification', 'Producer',
                  'Grape variety', 'Purchase', 'Purchase by', 'Price', 'Rack', 'Note',
                  'Date0', 'Note0', 'Date1', 'Note1');
    my @columns = qw(quantity appellation blend wineType vintage capacity region drinkFrom
                     drinkTo rating classification producer grapeVariety purchaseDate
                     purchasePlace price rack note);
    my $csv = join(',', map { csv_cell($_) } @header) . "\r\n";
    for my $b (@bottles) {
        my @cells = map { $_ eq 'purchaseDate' ? csv_date($b->{$_}) : $b->{$_} } @columns;
        for my $j (0, 1) {
            my $event = $b->{events}[$j];
            push @cells, $event ? (csv_date($event->[0]), $event->[1]) : ('', '');
        }
        $csv .= join(',', map { csv_cell($_) } @cells) . "\r\n";
    }
    spit("$dir/bottles.csv", $csv);

    my $messages = `'$tool' write '$dir/bottles.csv' '$dir/ours.pdb' 2>&1`;
    is($?, 0, 'pdb_tool write succeeds');
    is(join('', grep { !/^(There (is \d+ fields|was '\d+' bottles read)|The CSV file is read as Windows-1252)/ } split /^/, $messages),
       '', 'writing warns of nothing');

    my $pdb = Palm::PDB->new;
    ok(defined eval { $pdb->Load("$dir/ours.pdb") }, 'Palm::PDB loads our file')
        or diag($@);
    is($pdb->{name}, 'vinorelBottlesDB', 'database name');
    is($pdb->{type}, 'BOTL', 'type');
    is($pdb->{creator}, 'VNRL', 'creator');
    is($pdb->{ctime} + EPOCH_1904, 0x35223491, 'creation date');
    is($pdb->{mtime} + EPOCH_1904, 0x35226E89, 'modification date');
    is($pdb->{modnum}, 60, 'modification number');
    ok($pdb->{attributes}{Open}, 'attributes 0x8000');
    ok(!defined $pdb->{appinfo}, 'no app-info block');
    ok(!defined $pdb->{sort}, 'no sort-info block');
    is(scalar @{ $pdb->{records} }, scalar @bottles, 'one record per bottle');
    for my $i (0 .. $#bottles) {
        my $record = $pdb->{records}[$i];
        is(unpack('H*', $record->{data}), unpack('H*', record_bytes($bottles[$i])),
           "record $i bytes");
        ok($record->{attributes}{Dirty} && !$record->{attributes}{Delete},
           "record $i attributes 0x40");
        is($record->{id}, 0, "record $i unique ID");
    }
    is(length(slurp("$dir/ours.pdb")),
       80 + 8 * @bottles + length(join('', map { record_bytes($_) } @bottles)),
       'nothing after the last record');
}

# --- Palm::PDB's writer, our reader ---------------------------------------
{
    my $pdb = Palm::Raw->new({ name => 'Cellar backup', type => 'BOTL', creator => 'VNRL',
                               version => 3, modnum => 1234 });
    $pdb->{attributes}{Backup} = 1;
    $pdb->{appinfo} = pack('C*', map { $_ * 3 % 256 } 0 .. 89);
    $pdb->{sort} = "sort order\0";
    for my $b (@bottles) {
        my $record = $pdb->append_Record;
        $record->{data} = record_bytes($b);
    }
    # Palm::PDB moves deleted records to the end of the list.
    my $deleted = $pdb->new_Record;
    $deleted->{attributes}{Delete} = 1;
    $deleted->{data} = record_bytes($bottles[0]);
    splice(@{ $pdb->{records} }, 1, 0, $deleted);
    ok(defined $pdb->Write("$dir/theirs.pdb"), 'Palm::PDB writes a database');

    my $file = slurp("$dir/theirs.pdb");
    my $records = @bottles + 1;
    my ($appinfo_id, $sort_id) = unpack('x52 N N', $file);
    my $first_record = unpack('N', substr($file, 78, 4));
    is($appinfo_id, 80 + 8 * $records, 'the app-info block follows the record list');
    cmp_ok($sort_id, '>', $appinfo_id, 'then the sort-info block');
    cmp_ok($first_record, '>', $sort_id, 'the records come after both blocks');

    my $dump = `'$tool' dump '$dir/theirs.pdb' 2>'$dir/messages.txt'`;
    is($?, 0, 'pdb_tool dump succeeds');
    is($dump, join('', map { dump_line($_) . "\n" } @bottles), 'every live bottle read back');
    is(slurp("$dir/messages.txt"), "The record #$records is marked deleted. Ignoring.\n",
       'the deleted record is skipped');
}

done_testing();
